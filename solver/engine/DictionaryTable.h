// The six dictionaries the suite serves, by number, and the choice of one that is
// installed when nothing was chosen yet.
//
//   1 German crossword  d_kss.cff  d_cs1.ccf  d_cs2.ccf  language 7
//   2 German normal     d_nss.cff  d_ns1.ccf  d_ns2.ccf  language 7
//   3 Danish            dk3.cff    dks3a.ccf  dks3b.ccf  language 6
//   4 English           us3.cff    uss3a.ccf  uss3b.ccf  language 9
//   5 Spanish           es3.cff    ess3a.ccf  ess3b.ccf  language 10
//   6 Swedish           SV3.cff    SVs3a.ccf  SVs3b.ccf  language 6 (Danish letters)
//
// Any other number is dictionary 1. The solver's window and tarvix-search both
// read this one table.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct DictionaryInfo {
    int Number;
    const char* WordBase;
    const char* SynonymBase1;
    const char* SynonymBase2;
    int LanguageCode;  // the dictionary language the loader seeds its alphabet by
};

constexpr int kDictionaryCount = 6;

// The dictionary of a number; numbers outside 2..6 give dictionary 1.
const DictionaryInfo& DictionaryByNumber(int number);

// Whether all three files of the dictionary lie in one of the places Dictionary::Open
// searches: programDir, installPath (Windows folders, joined as they stand), then
// InstalledDictionaryDirs.
bool DictionaryFound(const DictionaryInfo& dictionary, const std::string& programDir,
                     const std::string& installPath);

// The dictionary for a user whose locale speaks language (a Windows primary
// language code; 29 is Swedish): the dictionary of that language when available
// (German: the crossword one, else the normal one), else English, else the first
// available by number. 0 when none is available.
int ChooseDictionary(int language, const std::function<bool(const DictionaryInfo&)>& available);

}  // namespace engine
