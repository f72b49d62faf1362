// The setup type and the one rule that turns it into the six program flags of
// SetupState, with the languages the solver gets when a page does not ask.
//
//   setup type  Solver             Builder            Drawer
//   Typical     full               full               full
//   Compact     compact            full               full
//   Custom      the custom page's boxes: a program is installed when its box is
//               ticked, compact when its compact box is ticked as well
//
// The editions other than German install the solver alone, full (SolverAlone).
// Pages only carry the rule out: the setup type page applies it on every click
// and activation, the custom page on every click of a box. Plain C++: the rule
// is tested as a table, without a window.
#pragma once

#include "setup/wizard/SetupState.h"

namespace setup {

struct TProgramFlags {
    bool InstallSolver, CompactSolver;
    bool InstallBuilder, CompactBuilder;
    bool InstallDrawer, CompactDrawer;
    friend bool operator==(const TProgramFlags&, const TProgramFlags&) = default;
};

// The flags a setup type sets; Custom takes them from the custom page's boxes.
TProgramFlags ProgramFlagsFor(TSetupType type, const TProgramBoxes& boxes);
// The destination page's choice: the solver, full, and nothing else.
constexpr TProgramFlags SolverAlone() { return {true, false, false, false, false, false}; }

TProgramFlags ProgramFlagsOf(const TSetupState& state);
void SetProgramFlags(TSetupState& state, const TProgramFlags& flags);

// The setup type's name in a language (UTF-8), as the setup type page lists it
// and the summary page repeats it.
const char* SetupTypeText(TSetupType type, int language);

// The solver's user-interface and help language for an edition: its own, or
// English for a code the solver has no texts for.
int SolverLanguageFor(int setupLanguage);
// The solver's dictionary language: as above, but Swedish, a dictionary the
// solver has, stays Swedish.
int SolverDictionaryLanguageFor(int setupLanguage);

}  // namespace setup
