/*
 * Turns a setup type into program flags, moves those flags in and out of the setup record, and
 * supplies type names and solver languages. ProgramFlagsFor touches no state; a choice takes
 * effect when its result goes through SetProgramFlags.
 */
#include "setup/wizard/SetupType.h"

#include "shared/Language.h"

namespace setup {

TProgramFlags ProgramFlagsFor(TSetupType type, const TProgramBoxes& boxes) {
    switch (type) {
        case TSetupType::Typical:
            break;
        case TSetupType::Compact:
            return {true, true, true, false, true, false};
        case TSetupType::Custom:
            // The compact box counts only together with its program's box: Solver off and
            // CompactSolver on gives false, false, so no program is compact without being
            // installed.
            return {boxes.Solver,  boxes.Solver && boxes.CompactSolver,
                    boxes.Builder, boxes.Builder && boxes.CompactBuilder,
                    boxes.Drawer,  boxes.Drawer && boxes.CompactDrawer};
    }
    // Typical breaks out of the switch to this line, which also covers a value outside the enum.
    return {true, false, true, false, true, false};
}

TProgramFlags ProgramFlagsOf(const TSetupState& s) {
    return {s.InstallSolver,  s.CompactSolver, s.InstallBuilder,
            s.CompactBuilder, s.InstallDrawer, s.CompactDrawer};
}

void SetProgramFlags(TSetupState& s, const TProgramFlags& flags) {
    s.InstallSolver = flags.InstallSolver;
    s.CompactSolver = flags.CompactSolver;
    s.InstallBuilder = flags.InstallBuilder;
    s.CompactBuilder = flags.CompactBuilder;
    s.InstallDrawer = flags.InstallDrawer;
    s.CompactDrawer = flags.CompactDrawer;
}

const char* SetupTypeText(TSetupType type, int language) {
    switch (type) {
        case TSetupType::Typical:
            break;
        case TSetupType::Custom:
            return shared::ForLanguage(language, "Selvvalgt", "Manuell", "Sofisticado", "Custom");
        case TSetupType::Compact:
            return shared::ForLanguage(language, "Kompakt", "Kompakt", "Compacto", "Compact");
    }
    return shared::ForLanguage(language, "Typisk", "Typisch", "Clásico", "Typical");
}

int SolverLanguageFor(int setupLanguage) {
    return shared::CodeOf(shared::LanguageOf(setupLanguage));
}

int SolverDictionaryLanguageFor(int setupLanguage) {
    // Swedish is the one code where the two languages differ: English texts with a Swedish
    // dictionary.
    return setupLanguage == shared::kLangSwedish ? setupLanguage : SolverLanguageFor(setupLanguage);
}

}  // namespace setup
