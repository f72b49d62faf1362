/*
 * Defines the process's one setup record and fills in its language, at start-up or on a reset.
 */
#include "setup/wizard/SetupState.h"

namespace setup {

TSetupState SetupState = [] {
    TSetupState state;
    state.SetupLanguage = GetSetupLanguage();
    return state;
}();

void ResetSetupState(int setupLanguage) {
    SetupState = TSetupState{};
    SetupState.SetupLanguage = setupLanguage;
}

}  // namespace setup
