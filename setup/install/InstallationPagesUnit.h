// The installation's two pages as the wizard makes them: the program and the
// window tests hand these makers to CreateAllForms (setup/wizard/PageFlowUnit.h),
// so the wizard never names a page of setup/install.
#pragma once

#include "setup/wizard/PageFlowUnit.h"

// The copying page (frmCopyingFiles) and the completion page (frmComplete).
TInstallationPages InstallationPages();
