/*
 * Hands out two makers that create the completion page and the copying page only when called with
 * an owner.
 */
#include "setup/install/InstallationPagesUnit.h"

#include "setup/install/CopyingFilesUnit.h"
#include "setup/install/SetupCompleteUnit.h"

TInstallationPages InstallationPages() {
    return {[](QWidget* owner) -> TfrmMain* { return CreateForm(frmComplete, owner); },
            [](QWidget* owner) -> TfrmMain* { return CreateForm(frmCopyingFiles, owner); }};
}
