#include "solver/app/DictionarySelection.h"

#include "platform/Files.h"

namespace app {

namespace {

constexpr DictionaryInfo kDictionaries[kDictionaryCount] = {
    {1, "d_kss", "d_cs1", "d_cs2", 7}, {2, "d_nss", "d_ns1", "d_ns2", 7},
    {3, "dk3", "dks3a", "dks3b", 6},   {4, "us3", "uss3a", "uss3b", 9},
    {5, "es3", "ess3a", "ess3b", 10},  {6, "SV3", "SVs3a", "SVs3b", 6},
};

}  // namespace

const DictionaryInfo& DictionaryByNumber(int number) {
    if (number < 2 || number > kDictionaryCount) number = 1;
    return kDictionaries[number - 1];
}

bool WordFileAvailable(int number) {
    return platform::FileExists(std::string(DictionaryByNumber(number).WordBase) + ".cff");
}

}  // namespace app
