#include "solver/app/FirstRun.h"

#include <cstdint>
#include <string>

#include "shared/ComRegUnit.h"
#include "shared/CommonUnit.h"
#include "shared/LocaleLanguage.h"
#include "solver/engine/DictionaryChoice.h"

namespace app {

namespace {

void WriteIntegerIfMissing(const char* section, const char* name, int32_t value) {
    if (shared::ReadProductInteger("Tarvix", section, name, shared::kSolverNotFound) ==
        shared::kSolverNotFound)
        shared::WriteProductInteger("Tarvix", section, name, value);
}

}  // namespace

bool ApplyFirstRunDefaults() {
    if (shared::ReadProductInteger("Tarvix", "Language", "MainLanguage", shared::kSolverNotFound) !=
        shared::kSolverNotFound)
        return false;
    const int locale = shared::LocaleLanguage();
    const int language = shared::InterfaceLanguageOf(locale);
    const std::string programDir = shared::GetProgramDir();
    const std::string installPath = shared::ReadProductString("Tarvix", "InstallDir", "Path");
    int dictionary = engine::ChooseDictionary(locale, [&](const shared::DictionaryInfo& d) {
        return engine::DictionaryFound(d, programDir, installPath);
    });
    // None found: the one the setup of the interface language would choose.
    if (dictionary == 0) dictionary = shared::EditionDictionary(language);
    // The setup records the Swedish dictionary's language as Swedish; the loader
    // seeds its alphabet from the dictionary chosen, whatever is recorded.
    const int dictionaryLanguage = shared::DictionaryByNumber(dictionary).WordLanguage;

    // In the order the setup writes them.
    WriteIntegerIfMissing("Language", "MainLanguage", language);
    WriteIntegerIfMissing("Language", "HelpLanguage", language);
    WriteIntegerIfMissing("Language", "DictionaryLanguage", dictionaryLanguage);
    if (shared::ReadProductString("Tarvix", "Quickstart", "ShowQuickStart").empty())
        shared::WriteProductString("Tarvix", "Quickstart", "ShowQuickStart", "Yes");
    WriteIntegerIfMissing("Dictionary", "DictionaryNo", dictionary);
    return true;
}

}  // namespace app
