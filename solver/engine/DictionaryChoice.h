// Finding the catalogue's dictionaries (shared/DictionaryCatalogue.h) on this
// machine, and the choice of one that is installed when nothing was chosen yet.
// The solver's window and tarvix-search both choose through here.
#pragma once

#include <functional>
#include <string>

#include "shared/DictionaryCatalogue.h"

namespace engine {

// Whether all three files of the dictionary lie in one of the places Dictionary::Open
// searches: programDir, installPath (Windows folders, joined as they stand), then
// InstalledDictionaryDirs.
bool DictionaryFound(const shared::DictionaryInfo& dictionary, const std::string& programDir,
                     const std::string& installPath);

// The dictionary for a user whose locale speaks language (a Windows primary
// language code; 29 is Swedish): the dictionaries in that language when available
// (by number: German the crossword one, then the normal one), else English, else
// the first available by number. 0 when none is available.
int ChooseDictionary(int language,
                     const std::function<bool(const shared::DictionaryInfo&)>& available);

}  // namespace engine
