// The six dictionaries the solver serves, by DictionaryNumber, and where their
// files are looked for by the Dictionary menu.
//
//   1 German crossword  d_kss.cff  d_cs1.ccf  d_cs2.ccf  language 7
//   2 German normal     d_nss.cff  d_ns1.ccf  d_ns2.ccf  language 7
//   3 Danish            dk3.cff    dks3a.ccf  dks3b.ccf  language 6
//   4 English           us3.cff    uss3a.ccf  uss3b.ccf  language 9
//   5 Spanish           es3.cff    ess3a.ccf  ess3b.ccf  language 10
//   6 Swedish           SV3.cff    SVs3a.ccf  SVs3b.ccf  language 6 (Danish letters)
//
// Any other number is dictionary 1. The main window's SelectDictionary marks the
// menu and loads the files; this unit holds what needs no window.
#pragma once

#include <string>

namespace app {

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

// The menu's availability test: the word file looked up by its bare name, that is
// in the process's current directory (not beside the program).
bool WordFileAvailable(int number);

}  // namespace app
