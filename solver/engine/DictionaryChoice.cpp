/*
 * Tests whether one folder holds a dictionary's three files, and picks a dictionary for a language
 * from the shared catalogue. The choice itself touches no files: it asks the available callback
 * about each candidate, and DictionaryFound, with its two folders bound, can serve as that
 * callback.
 */
#include "solver/engine/DictionaryChoice.h"

#include "platform/Files.h"
#include "solver/engine/Dictionary.h"

namespace engine {

bool DictionaryFound(const shared::DictionaryInfo& d, const std::string& programDir,
                     const std::string& installPath) {
    const std::string names[] = {d.SynonymFile1(), d.SynonymFile2(), d.WordFile()};
    // Found means what Open would find: each file opens as a regular file.
    auto allIn = [&](const std::string& prefix, bool host) {
        // Files spread over several folders do not count: all three must open under the same
        // prefix.
        for (const std::string& name : names) {
            platform::BinaryFile file;
            if (!(host ? file.OpenHost(prefix + name) : file.Open(prefix + name))) return false;
        }
        return true;
    };
    if (allIn(programDir, false) || allIn(installPath, false)) return true;
    for (const std::string& dir : InstalledDictionaryDirs())
        if (allIn(dir, true)) return true;
    return false;
}

int ChooseDictionary(int language,
                     const std::function<bool(const shared::DictionaryInfo&)>& available) {
    // Within one language the order of kDictionaries decides. For English the second pass repeats
    // the first.
    for (const int wanted : {language, shared::kLangEnglish})
        for (const shared::DictionaryInfo& d : shared::kDictionaries)
            if (d.WordLanguage == wanted && available(d)) return d.Number;
    for (const shared::DictionaryInfo& d : shared::kDictionaries)
        if (available(d)) return d.Number;
    return 0;
}

}  // namespace engine
