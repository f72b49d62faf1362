#include "setup/wizard/PageFlowUnit.h"

#include "setup/install/CopyingFilesUnit.h"
#include "setup/install/SetupCompleteUnit.h"
#include "setup/wizard/BackgroundUnit.h"
#include "setup/wizard/DDlgUnit.h"
#include "setup/wizard/ExitUnit.h"
#include "setup/wizard/MainUnit.h"
#include "setup/wizard/SetupState.h"

TfrmMain* PageForm(setup::TPage page) {
    using setup::TPage;
    switch (page) {
        case TPage::Welcome:
            return frmMain;
        case TPage::Copying:
            return frmCopyingFiles;
        default:
            return nullptr;
    }
}

bool SetupTypeCustomSelected() { return false; }

void GoNext(TfrmMain* form, setup::TPage page) {
    const setup::TPage next =
        setup::NextPage(page, setup::SetupState.SetupLanguage, SetupTypeCustomSelected());
    TfrmMain* target = PageForm(next);
    if (!target) return;
    form->hide();
    if (next == setup::TPage::Copying)
        target->ShowAgain();
    else
        target->ShowModal();
}

void GoBack(TfrmMain* form, setup::TPage page) {
    const setup::TPage back =
        setup::BackPage(page, setup::SetupState.SetupLanguage, SetupTypeCustomSelected());
    form->close();
    if (TfrmMain* target = PageForm(back)) target->ShowAgain();
}

void CreateAllForms() {
    CreateForm(frmBackground);
    QWidget* owner = frmBackground;
    CreateForm(frmComplete, owner);
    CreateForm(frmMain, owner);
    CreateForm(frmExit, owner);
    CreateForm(frmCopyingFiles, owner);
    CreateForm(frmGermanDlg, owner);
}

void FreeAllForms() {
    // The pages are the background's children.
    delete frmBackground;
}
