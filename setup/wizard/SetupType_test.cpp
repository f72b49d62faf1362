/*
 * Checks the rules behind the setup type without opening a window: which programs each type
 * installs and which of them compact, how those flags are written to a TSetupState and read back,
 * and which languages and type names belong to a language number. The flag cases are compared as
 * short strings, so a failure shows the whole combination at once.
 */
#include "setup/wizard/SetupType.h"

#include <gtest/gtest.h>

#include <string>

namespace setup {
namespace {

// Printed as six letters in the order of the columns below: I installed,
// C compact, - not.
std::string Flags(const TProgramFlags& f) {
    auto two = [](bool install, bool compact) {
        return std::string(1, install ? 'I' : '-') + (compact ? 'C' : '-');
    };
    // Compact, for example, gives "ICI-I-": all three programs installed, the solver alone
    // compact.
    return two(f.InstallSolver, f.CompactSolver) + two(f.InstallBuilder, f.CompactBuilder) +
           two(f.InstallDrawer, f.CompactDrawer);
}

TEST(SetupTypeTest, ProgramFlagsOfEachTypeAndCustomBoxes) {
    const TProgramBoxes untouched;  // as the custom page starts: programs ticked
    TProgramBoxes solverCompactAlone;
    solverCompactAlone.CompactSolver = true;
    solverCompactAlone.Builder = solverCompactAlone.Drawer = false;
    TProgramBoxes compactBoxesWithoutTheirPrograms;
    // Only the builder stays ticked while all three compact boxes are on. The expected "--IC--"
    // shows that a compact box counts only if its program is installed.
    compactBoxesWithoutTheirPrograms.Solver = compactBoxesWithoutTheirPrograms.Drawer = false;
    compactBoxesWithoutTheirPrograms.CompactSolver = true;
    compactBoxesWithoutTheirPrograms.CompactBuilder = true;
    compactBoxesWithoutTheirPrograms.CompactDrawer = true;
    TProgramBoxes nothing;
    nothing.Solver = nothing.Builder = nothing.Drawer = false;

    struct Case {
        const char* name;
        TSetupType type;
        TProgramBoxes boxes;
        const char* flags;  // Solver, Builder, Drawer
    };
    const Case cases[] = {
        {"Typical", TSetupType::Typical, untouched, "I-I-I-"},
        // Typical and Compact ignore whatever the custom page holds.
        {"Typical after custom choices", TSetupType::Typical, solverCompactAlone, "I-I-I-"},
        {"Compact shrinks only the solver", TSetupType::Compact, nothing, "ICI-I-"},
        // Custom before the custom page was ever shown is what Typical is.
        {"Custom untouched", TSetupType::Custom, untouched, "I-I-I-"},
        {"Custom solver compact alone", TSetupType::Custom, solverCompactAlone, "IC----"},
        {"Custom compact boxes of unticked programs", TSetupType::Custom,
         compactBoxesWithoutTheirPrograms, "--IC--"},
        {"Custom nothing", TSetupType::Custom, nothing, "------"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share the one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Flags(ProgramFlagsFor(c.type, c.boxes)), c.flags);
    }
    EXPECT_EQ(Flags(SolverAlone()), "I-----");
}

TEST(SetupTypeTest, SetAndReadBackTheFlagsOfTheState) {
    TSetupState state;
    SetProgramFlags(state, ProgramFlagsFor(TSetupType::Compact, {}));
    EXPECT_TRUE(state.InstallSolver && state.CompactSolver && state.InstallDrawer);
    EXPECT_FALSE(state.CompactBuilder || state.CompactDrawer);
    EXPECT_EQ(ProgramFlagsOf(state), ProgramFlagsFor(TSetupType::Compact, {}));
    // Written over the Compact flags on purpose: setting must also clear flags that were true
    // before, not merely turn some on.
    SetProgramFlags(state, SolverAlone());
    EXPECT_FALSE(state.InstallBuilder || state.InstallDrawer || state.CompactSolver);
}

TEST(SetupTypeTest, SolverLanguagesOfAnEdition) {
    struct Case {
        int edition, language, dictionary;
    };
    // Edition 29 has a dictionary of its own but takes 9 as its language. Numbers without an
    // entry, such as 12 and 0, get 9 for both.
    for (const Case& c : {Case{6, 6, 6}, Case{7, 7, 7}, Case{9, 9, 9}, Case{10, 10, 10},
                          Case{29, 9, 29}, Case{12, 9, 9}, Case{0, 9, 9}}) {
        SCOPED_TRACE(c.edition);
        EXPECT_EQ(SolverLanguageFor(c.edition), c.language);
        EXPECT_EQ(SolverDictionaryLanguageFor(c.edition), c.dictionary);
    }
}

TEST(SetupTypeTest, TypeNamesByLanguage) {
    EXPECT_STREQ(SetupTypeText(TSetupType::Typical, 9), "Typical");
    EXPECT_STREQ(SetupTypeText(TSetupType::Custom, 7), "Manuell");
    EXPECT_STREQ(SetupTypeText(TSetupType::Compact, 10), "Compacto");
    EXPECT_STREQ(SetupTypeText(TSetupType::Typical, 6), "Typisk");
    // Language 29 has no type names of its own here and gets the same text as English.
    EXPECT_STREQ(SetupTypeText(TSetupType::Compact, 29), "Compact");
}

}  // namespace
}  // namespace setup
