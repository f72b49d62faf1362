// The dictionaries the solver serves (shared/DictionaryCatalogue.h), and where
// their files are looked for by the Dictionary menu. The main window's
// SelectDictionary marks the menu and loads the files; this unit holds what needs
// no window.
#pragma once

#include <string>

#include "shared/DictionaryCatalogue.h"

namespace app {

using shared::DictionaryByNumber;
using shared::DictionaryInfo;
using shared::kDictionaryCount;

// The menu's availability test: the word file looked up by its bare name, that is
// in the process's current directory (not beside the program).
bool WordFileAvailable(int number);

}  // namespace app
