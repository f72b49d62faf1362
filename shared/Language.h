// The four languages the programs speak, and the one place that chooses among
// them.
//
// Every text a window, a message box, a report or a file name shows exists in
// Danish, German, Spanish and English. A Windows primary language identifier
// picks one: 6 Danish, 7 German, 10 Spanish, and any other value English (9 is
// the default wherever a code cannot be read). Swedish (29) is a dictionary
// language only; its windows speak English.
//
//   const QString caption = shared::ForLanguage(code, "Afslut", "Beenden", "Salir", "Exit");
//
//   constexpr shared::PerLanguage<const char*> kTitles{"Rizar", "Vader", "Tarvix", "Solver"};
//   ... kTitles.For(code) ...
//
// Code never tests 6, 7 and 10 itself: a new language, or a changed rule, is a
// change here.
#pragma once

namespace shared {

constexpr int kLangDanish = 6;
constexpr int kLangGerman = 7;
constexpr int kLangEnglish = 9;
constexpr int kLangSpanish = 10;
constexpr int kLangSwedish = 29;

enum class Language { Danish, German, Spanish, English };

constexpr Language LanguageOf(int code) {
    switch (code) {
        case kLangDanish:
            return Language::Danish;
        case kLangGerman:
            return Language::German;
        case kLangSpanish:
            return Language::Spanish;
        default:
            return Language::English;
    }
}

// The code a language is written under (English: 9).
constexpr int CodeOf(Language language) {
    switch (language) {
        case Language::Danish:
            return kLangDanish;
        case Language::German:
            return kLangGerman;
        case Language::Spanish:
            return kLangSpanish;
        case Language::English:
            break;
    }
    return kLangEnglish;
}

// One value per language, in the order Danish, German, Spanish, English.
template <class T>
struct PerLanguage {
    T danish, german, spanish, english;

    constexpr const T& For(Language language) const {
        switch (language) {
            case Language::Danish:
                return danish;
            case Language::German:
                return german;
            case Language::Spanish:
                return spanish;
            case Language::English:
                break;
        }
        return english;
    }
    constexpr const T& For(int code) const { return For(LanguageOf(code)); }
};

// The value of the language of code.
template <class T>
constexpr const T& ForLanguage(int code, const T& danish, const T& german, const T& spanish,
                               const T& english) {
    return code == kLangDanish    ? danish
           : code == kLangGerman  ? german
           : code == kLangSpanish ? spanish
                                  : english;
}

// Text literals of different lengths, without naming their type.
inline const char* ForLanguage(int code, const char* danish, const char* german,
                               const char* spanish, const char* english) {
    return PerLanguage<const char*>{danish, german, spanish, english}.For(code);
}

}  // namespace shared
