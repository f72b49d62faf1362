#include "shared/LocaleLanguage.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleLanguage, FollowsTheMessagesLocaleAndLanguageList) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        int code;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 9},
        {nullptr, nullptr, nullptr, "da_DK.UTF-8", 6},
        {nullptr, nullptr, nullptr, "de_AT.UTF-8@euro", 7},
        {nullptr, nullptr, nullptr, "es", 10},
        {nullptr, nullptr, nullptr, "sv_SE.UTF-8", 29},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", 9},
        {nullptr, nullptr, nullptr, "C.UTF-8", 9},
        // LC_ALL before LC_MESSAGES before LANG; an empty one does not count.
        {nullptr, "de_DE.UTF-8", "es_ES.UTF-8", "da_DK.UTF-8", 7},
        {nullptr, "", "es_ES.UTF-8", "da_DK.UTF-8", 10},
        // LANGUAGE decides when a locale is set: its first language of ours, else
        // English; under the C locale it is ignored, as gettext ignores it.
        {"fr:es:de", nullptr, nullptr, "de_DE.UTF-8", 10},
        {"fr_FR:it", nullptr, nullptr, "de_DE.UTF-8", 9},
        {"en_GB:de", nullptr, nullptr, "de_DE.UTF-8", 9},
        {"", nullptr, nullptr, "da_DK.UTF-8", 6},
        {"de", "POSIX", nullptr, nullptr, 9},
        {"de", nullptr, nullptr, nullptr, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shared::LocaleLanguageOf(c.language, c.lcAll, c.lcMessages, c.lang), c.code)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
    EXPECT_EQ(shared::InterfaceLanguageOf(29), 9);
    EXPECT_EQ(shared::InterfaceLanguageOf(7), 7);
}

}  // namespace
