/*
 * Checks that the lookups by language code agree with each other, and that each language survives
 * the way to its code and back.
 */
#include "shared/Language.h"

#include <gtest/gtest.h>

#include <string>

TEST(Language, SixSevenAndTenHaveTheirOwnAndEveryOtherCodeIsEnglish) {
    // Four different values, so a mixed-up member shows as a wrong number.
    constexpr shared::PerLanguage<int> kNumbers{1, 2, 3, 4};
    struct Case {
        int code;
        shared::Language language;
        int number;
        // The literals differ in length on purpose: that selects the const char* overload of
        // ForLanguage.
        const char* text;
    };
    for (const Case& c :
         {Case{6, shared::Language::Danish, 1, "da"}, Case{7, shared::Language::German, 2, "deu"},
          Case{10, shared::Language::Spanish, 3, "es"},
          Case{9, shared::Language::English, 4, "english"},
          Case{29, shared::Language::English, 4, "english"},
          Case{0, shared::Language::English, 4, "english"},
          Case{-1, shared::Language::English, 4, "english"}}) {
        EXPECT_EQ(shared::LanguageOf(c.code), c.language) << c.code;
        EXPECT_EQ(kNumbers.For(c.code), c.number) << c.code;
        EXPECT_EQ(std::string(shared::ForLanguage(c.code, "da", "deu", "es", "english")), c.text);
    }
    // Starts from the language, since a code need not come back: 29 becomes English, which is
    // written as 9.
    for (const shared::Language l : {shared::Language::Danish, shared::Language::German,
                                     shared::Language::Spanish, shared::Language::English})
        EXPECT_EQ(shared::LanguageOf(shared::CodeOf(l)), l);
}
