/*
 * Runs ApplyFirstRunDefaults against a scratch data directory and reads back the settings it
 * saved. The first test installs a few one-word dictionaries per case, sets LANG and compares the
 * saved numbers with a table; the second saves some settings beforehand to see which survive.
 * Settings written under one TempPrefix are not seen under the next, so a new TempPrefix stands
 * for a machine on which nothing is saved yet.
 */
#include "solver/app/FirstRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testsupport/ScopedEnv.h"
#include "platform/testsupport/TempPrefix.h"
#include "shared/ComRegUnit.h"
#include "solver/engine/DictionaryChoice.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

class FirstRun : public ::testing::Test {
  protected:
    // The dictionaries of the numbers given, installed as a package installs them.
    void Install(const std::vector<int>& numbers) {
        for (int number : numbers) {
            const shared::DictionaryInfo& d = shared::DictionaryByNumber(number);
            engine::WriterOptions options;
            options.language = d.LanguageCode;
            engine::CompileToDir(options, {"WORD"}, {}, data + "/crossword-zemble",
                                 {d.WordBase, d.SynonymBase1, d.SynonymBase2});
        }
    }
    // A missing entry reads as kSolverNotFound, so a gap can be told from a saved number.
    static int Integer(const char* section, const char* name) {
        return shared::ReadProductInteger("Tarvix", section, name, shared::kSolverNotFound);
    }

    // The order of these members matters: data is built from prefix, and env takes its pointer
    // from data. The null entries name variables that outrank LANG in locale lookup, so that LANG
    // alone decides.
    testsupport::TempPrefix prefix;
    std::string data = prefix.Scratch() + "/share";
    testsupport::ScopedEnv env{{"XDG_DATA_DIRS", data.c_str()},
                               {"LANGUAGE", nullptr},
                               {"LC_ALL", nullptr},
                               {"LC_MESSAGES", nullptr}};
};

TEST_F(FirstRun, ChoosesTheLocalesLanguageAndAnInstalledDictionary) {
    struct Case {
        const char* lang;
        std::vector<int> installed;
        int language, dictionary, dictionaryLanguage;
    };
    // The order of installing does not count: fr_FR installs 5 before 3 and expects 3. Where two
    // dictionaries fit, as 1 and 2 do for de_CH, 1 is expected.
    const Case cases[] = {
        {"de_DE.UTF-8", {4, 2}, 7, 2, 7},  // German, only the normal dictionary
        {"de_CH.UTF-8", {1, 2, 4}, 7, 1, 7},
        {"da_DK.UTF-8", {4, 6}, 6, 4, 9},   // no Danish dictionary: English
        {"sv_SE.UTF-8", {4, 6}, 9, 6, 29},  // Swedish words, English windows
        {"fr_FR.UTF-8", {5, 3}, 9, 3, 6},   // neither: the first installed
        {"es_ES.UTF-8", {}, 10, 5, 10},     // none installed: the setup's choice
        {"C.UTF-8", {}, 9, 4, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        testsupport::TempPrefix machine;
        testsupport::ScopedEnv locale{{"LANG", c.lang}, {"XDG_DATA_DIRS", data.c_str()}};
        // Without this, the C.UTF-8 case, which is to find nothing installed, would still see 5
        // and 3 from fr_FR. A directory that does not exist yet is no error for remove_all.
        std::filesystem::remove_all(data);
        Install(c.installed);
        EXPECT_TRUE(app::ApplyFirstRunDefaults());
        EXPECT_EQ(Integer("Language", "MainLanguage"), c.language);
        EXPECT_EQ(Integer("Language", "HelpLanguage"), c.language);
        EXPECT_EQ(Integer("Language", "DictionaryLanguage"), c.dictionaryLanguage);
        EXPECT_EQ(shared::ReadProductString("Tarvix", "Quickstart", "ShowQuickStart"), "Yes");
        EXPECT_EQ(Integer("Dictionary", "DictionaryNo"), c.dictionary);
        // The next start is no first start.
        EXPECT_FALSE(app::ApplyFirstRunDefaults());
    }
}

TEST_F(FirstRun, KeepsWhatIsSavedAndNeverFollowsASetup) {
    testsupport::ScopedEnv locale{{"LANG", "de_DE.UTF-8"}};
    Install({1});
    // An earlier run saved its choices at exit, but no setup ran.
    shared::WriteProductString("Tarvix", "Quickstart", "ShowQuickStart", "No");
    shared::WriteProductInteger("Tarvix", "Dictionary", "DictionaryNo", 3);
    EXPECT_TRUE(app::ApplyFirstRunDefaults());
    EXPECT_EQ(Integer("Language", "MainLanguage"), 7);
    EXPECT_EQ(shared::ReadProductString("Tarvix", "Quickstart", "ShowQuickStart"), "No");
    EXPECT_EQ(Integer("Dictionary", "DictionaryNo"), 3);

    // After a setup nothing is written, even where the setup left a gap.
    testsupport::TempPrefix machine;
    // MainLanguage alone makes the call return false; above, with only the other two settings
    // saved, it returned true.
    shared::WriteProductInteger("Tarvix", "Language", "MainLanguage", 9);
    EXPECT_FALSE(app::ApplyFirstRunDefaults());
    EXPECT_EQ(Integer("Language", "HelpLanguage"), shared::kSolverNotFound);
    EXPECT_EQ(Integer("Dictionary", "DictionaryNo"), shared::kSolverNotFound);
}

}  // namespace
