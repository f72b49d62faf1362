// The dictionaries the suite serves: one row each, the one place that names them.
//
//   no  name              files                          language  edition  compiled from
//   1   German crossword  d_kss.cff  d_cs1.ccf  d_cs2.ccf  7        German   ngerman, th_de_DE_v2
//   2   German normal     d_nss.cff  d_ns1.ccf  d_ns2.ccf  7        German   ngerman, th_de_DE_v2
//   3   Danish            dk3.cff    dks3a.ccf  dks3b.ccf  6        Danish   danish, th_da_DK
//   4   English           us3.cff    uss3a.ccf  uss3b.ccf  9        English  wamerican, wbritish
//   5   Spanish           es3.cff    ess3a.ccf  ess3b.ccf  10       Spanish  spanish, th_es_ES_v2
//   6   Swedish           SV3.cff    SVs3a.ccf  SVs3b.ccf  6        -        swedish, th_sv_SE_v2
//
// The solver (its Dictionary menu and first start), tarvix-search, the setup's
// manifest and default dictionary, the benchmarks and the test fixtures read this
// table. The scripts and the packaging cannot include C++: they read their copy,
// scripts/dictionaries.table, which DictionaryCatalogue_test holds to this one.
//
// To add a dictionary: a row here and the same row in scripts/dictionaries.table
// (then build-dictionaries compiles it and build-deb packages it); a menu item in
// the solver's window (solver/app/MainUnit, DictionarySelection_test) and a
// line in the README's table of dictionaries.
#pragma once

#include <iterator>
#include <string>

#include "shared/Language.h"

namespace shared {

struct DictionaryInfo {
    int Number;  // the solver's DictionaryNo
    const char* Name;
    const char* WordBase;      // the word file is WordBase + ".cff"
    const char* SynonymBase1;  // the synonym files are these + ".ccf"
    const char* SynonymBase2;
    // What the loader seeds its alphabet by: 6 puts the Danish letters first, so the
    // Swedish dictionary is 6 too.
    int LanguageCode;
    // The language its words are in: a locale of this language prefers it (Swedish
    // is kLangSwedish here).
    int WordLanguage;
    // The setup edition that ships it (its SetupLanguage); 0: none does.
    int Edition;
    // How scripts/build-dictionaries compiles it: mkdict's profile, the Debian word
    // lists (comma-separated: their union) in their encoding, and the thesaurus.
    const char* Profile;
    const char* WordLists;
    const char* WordListEncoding;
    const char* Thesaurus;

    std::string WordFile() const { return std::string(WordBase) + ".cff"; }
    std::string SynonymFile1() const { return std::string(SynonymBase1) + ".ccf"; }
    std::string SynonymFile2() const { return std::string(SynonymBase2) + ".ccf"; }
};

inline constexpr DictionaryInfo kDictionaries[] = {
    {1, "German crossword", "d_kss", "d_cs1", "d_cs2", kLangGerman, kLangGerman, kLangGerman,
     "de-crossword", "/usr/share/dict/ngerman", "UTF-8", "/usr/share/mythes/th_de_DE_v2.dat"},
    {2, "German normal", "d_nss", "d_ns1", "d_ns2", kLangGerman, kLangGerman, kLangGerman, "de",
     "/usr/share/dict/ngerman", "UTF-8", "/usr/share/mythes/th_de_DE_v2.dat"},
    {3, "Danish", "dk3", "dks3a", "dks3b", kLangDanish, kLangDanish, kLangDanish, "da",
     "/usr/share/dict/danish", "UTF-8", "/usr/share/mythes/th_da_DK.dat"},
    {4, "English", "us3", "uss3a", "uss3b", kLangEnglish, kLangEnglish, kLangEnglish, "en",
     "/usr/share/dict/american-english-huge,/usr/share/dict/british-english-huge", "UTF-8",
     "/usr/share/mythes/th_en_US_v2.dat"},
    {5, "Spanish", "es3", "ess3a", "ess3b", kLangSpanish, kLangSpanish, kLangSpanish, "es",
     "/usr/share/dict/spanish", "UTF-8", "/usr/share/mythes/th_es_ES_v2.dat"},
    {6, "Swedish", "SV3", "SVs3a", "SVs3b", kLangDanish, kLangSwedish, 0, "sv",
     "/usr/share/dict/swedish", "ISO-8859-1", "/usr/share/mythes/th_sv_SE_v2.dat"},
};

constexpr int kDictionaryCount = static_cast<int>(std::size(kDictionaries));

// The dictionary of a number; any number that is none of them gives dictionary 1.
constexpr const DictionaryInfo& DictionaryByNumber(int number) {
    if (number < 2 || number > kDictionaryCount) number = 1;
    return kDictionaries[number - 1];
}

// The dictionary an installation of an edition (a SetupLanguage) starts with: the
// first one the edition ships; an edition of another language is the English one.
constexpr int EditionDictionary(int setupLanguage) {
    const int edition = CodeOf(LanguageOf(setupLanguage));
    for (const DictionaryInfo& d : kDictionaries)
        if (d.Edition == edition) return d.Number;
    return 1;
}

}  // namespace shared
