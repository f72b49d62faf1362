/*
 * Holds the fixed table of six dictionaries and answers from it: lookup by number, a test that one
 * folder holds the three files, and a choice by locale language. The choice walks a list of
 * numbers, resolves each through DictionaryByNumber and leaves the test of availability to the
 * callback.
 */
#include "solver/engine/DictionaryTable.h"

#include "platform/Files.h"
#include "solver/engine/Dictionary.h"

namespace engine {

namespace {

// Rows must stay in number order without gaps, since DictionaryByNumber uses the position.
constexpr DictionaryInfo kDictionaries[kDictionaryCount] = {
    {1, "d_kss", "d_cs1", "d_cs2", 7}, {2, "d_nss", "d_ns1", "d_ns2", 7},
    {3, "dk3", "dks3a", "dks3b", 6},   {4, "us3", "uss3a", "uss3b", 9},
    {5, "es3", "ess3a", "ess3b", 10},  {6, "SV3", "SVs3a", "SVs3b", 6},
};

}  // namespace

const DictionaryInfo& DictionaryByNumber(int number) {
    // Both 0 and 7 become 1, which keeps the index below within 0 to 5.
    if (number < 2 || number > kDictionaryCount) number = 1;
    return kDictionaries[number - 1];
}

bool DictionaryFound(const DictionaryInfo& d, const std::string& programDir,
                     const std::string& installPath) {
    const std::string names[] = {std::string(d.SynonymBase1) + ".ccf",
                                 std::string(d.SynonymBase2) + ".ccf",
                                 std::string(d.WordBase) + ".cff"};
    // Found means what Open would find: each file opens as a regular file.
    auto allIn = [&](const std::string& prefix, bool host) {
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

int ChooseDictionary(int language, const std::function<bool(const DictionaryInfo&)>& available) {
    // The dictionaries of a language, best first, then English; 0 ends a row.
    struct Preference {
        // The user's locale language, not a row's LanguageCode: 29 leads to dictionary 6, whose
        // LanguageCode is 6.
        int language;
        int numbers[4];
    };
    static constexpr Preference kPreferences[] = {
        {6, {3, 4, 0}}, {7, {1, 2, 4, 0}}, {10, {5, 4, 0}}, {29, {6, 4, 0}}};
    const int* preferred = nullptr;
    static constexpr int kEnglishOnly[] = {4, 0};
    for (const Preference& p : kPreferences)
        if (p.language == language) preferred = p.numbers;
    // Language 7 tries 1, 2, then 4; language 9 has no row, so only 4 is tried before the scan by
    // number.
    for (const int* n = preferred ? preferred : kEnglishOnly; *n != 0; ++n)
        if (available(DictionaryByNumber(*n))) return *n;
    for (const DictionaryInfo& d : kDictionaries)
        if (available(d)) return d.Number;
    return 0;
}

}  // namespace engine
