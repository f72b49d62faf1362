// The six dictionaries the solver serves (engine/DictionaryTable.h), and where
// their files are looked for by the Dictionary menu. The main window's
// SelectDictionary marks the menu and loads the files; this unit holds what needs
// no window.
#pragma once

#include <string>

#include "solver/engine/DictionaryTable.h"

namespace app {

using engine::DictionaryInfo;
using engine::kDictionaryCount;

// The dictionary of a number; numbers outside 2..6 give dictionary 1.
inline const DictionaryInfo& DictionaryByNumber(int number) {
    return engine::DictionaryByNumber(number);
}

// The menu's availability test: the word file looked up by its bare name, that is
// in the process's current directory (not beside the program).
bool WordFileAvailable(int number);

}  // namespace app
