/*
 * Turns the environment's locale settings into a language code. LocaleLanguage only fetches the
 * variables; LocaleLanguageOf decides on plain strings, so the rule can be tried without changing
 * the environment. CodeOfName reads each single name for it.
 */
#include "shared/LocaleLanguage.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "shared/Language.h"

namespace shared {

namespace {

// The code of a locale name's language ("da_DK.UTF-8" gives 6); 0 when the
// language is none of ours.
int CodeOfName(std::string_view name) {
    // Without a separator this is npos, and substr then takes the whole name, as for "es".
    const size_t end = name.find_first_of("_.@-");
    std::string language(name.substr(0, end));
    for (char& c : language)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    struct Name {
        std::string_view name;
        int code;
    };
    static constexpr Name kNames[] = {{"da", kLangDanish},
                                      {"de", kLangGerman},
                                      {"en", kLangEnglish},
                                      {"es", kLangSpanish},
                                      {"sv", kLangSwedish}};
    for (const Name& n : kNames)
        if (language == n.name) return n.code;
    // Not English: the list search must go on after "fr" but stop at "en".
    return 0;
}

bool Set(const char* value) { return value && *value; }

}  // namespace

int LocaleLanguageOf(const char* language, const char* lcAll, const char* lcMessages,
                     const char* lang) {
    const char* messages = Set(lcAll) ? lcAll : Set(lcMessages) ? lcMessages : lang;
    if (!Set(messages)) return kLangEnglish;
    const std::string_view locale(messages);
    // Stands before the LANGUAGE test, so that a preference list has no effect under the C locale.
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return kLangEnglish;
    if (Set(language)) {
        const std::string_view list(language);
        // With <=, a trailing colon gives one last empty entry, which matches nothing; end + 1
        // then passes the size and ends the loop.
        for (size_t start = 0; start <= list.size();) {
            size_t end = list.find(':', start);
            if (end == std::string_view::npos) end = list.size();
            if (const int code = CodeOfName(list.substr(start, end - start))) return code;
            start = end + 1;
        }
        return kLangEnglish;
    }
    const int code = CodeOfName(locale);
    return code != 0 ? code : kLangEnglish;
}

int LocaleLanguage() {
    return LocaleLanguageOf(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                            std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

int InterfaceLanguageOf(int localeLanguage) { return CodeOf(LanguageOf(localeLanguage)); }

}  // namespace shared
