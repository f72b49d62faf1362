// The edition constant of one setup executable; CMake compiles this file once per
// edition with ZEMBLE_SETUP_LANGUAGE set.
#include "setup/wizard/SetupState.h"

#ifndef ZEMBLE_SETUP_LANGUAGE
#error "ZEMBLE_SETUP_LANGUAGE must name the edition's language code"
#endif

namespace setup {

int GetSetupLanguage() { return ZEMBLE_SETUP_LANGUAGE; }

}  // namespace setup
