#include "setup/wizard/PageFlowUnit.h"

#include "setup/wizard/BackgroundUnit.h"
#include "setup/wizard/ChooseDirUnit.h"
#include "setup/wizard/CustomSetupUnit.h"
#include "setup/wizard/DDlgUnit.h"
#include "setup/wizard/DestinationUnit.h"
#include "setup/wizard/ExitUnit.h"
#include "setup/wizard/FolderUnit.h"
#include "setup/wizard/MainUnit.h"
#include "setup/wizard/SetupState.h"
#include "setup/wizard/SetupType.h"
#include "setup/wizard/SetupTypeUnit.h"
#include "setup/wizard/StartCopyingUnit.h"

namespace {

// The copying page, made by the installation's maker; nullptr without it.
TfrmMain* copyingPage = nullptr;

}  // namespace

TfrmMain* PageForm(setup::TPage page) {
    using setup::TPage;
    switch (page) {
        case TPage::Welcome:
            return frmMain;
        case TPage::Destination:
            return frmDestination;
        case TPage::SetupType:
            return frmSetupType;
        case TPage::Custom:
            return frmCustomSetup;
        case TPage::Folder:
            return frmFolder;
        case TPage::Summary:
            return frmStartCopying;
        case TPage::Copying:
            return copyingPage;
        case TPage::None:
            break;
    }
    return nullptr;
}

bool SetupTypeCustomSelected() { return setup::SetupState.SetupType == setup::TSetupType::Custom; }

namespace {

// Next hides the page and opens the next one modally (the copying page without
// modality) and returns when that page has closed; Back closes the page and
// shows the one beneath it again.
class Wizard : public setup::PageNavigator {
  public:
    void Next(setup::TPage from) override {
        const setup::TPage next =
            setup::NextPage(from, setup::SetupState.SetupLanguage, SetupTypeCustomSelected());
        TfrmMain* target = PageForm(next);
        TfrmMain* page = PageForm(from);
        if (!target || !page) return;
        page->hide();
        // The copying page runs without a modal loop of its own; its activation
        // carries out the installation.
        if (next == setup::TPage::Copying)
            target->ShowAgain();
        else
            target->ShowModal();
    }

    void Back(setup::TPage from) override {
        const setup::TPage back =
            setup::BackPage(from, setup::SetupState.SetupLanguage, SetupTypeCustomSelected());
        if (TfrmMain* page = PageForm(from)) page->close();
        if (TfrmMain* target = PageForm(back)) target->ShowAgain();
    }

    void ConfirmExit() override {
        if (frmExit) frmExit->ShowModal();
    }

    void ChooseDirectory() override {
        if (frmChooseDir) frmChooseDir->ShowModal();
    }
};

Wizard wizard;

}  // namespace

void CreateAllForms(const TInstallationPages& installation) {
    CreateForm(frmBackground);
    QWidget* owner = frmBackground;
    if (installation.Complete) installation.Complete(owner);
    CreateForm(frmMain, owner);
    CreateForm(frmExit, owner);
    CreateForm(frmDestination, owner);  // sets the default installation directory
    CreateForm(frmCustomSetup, owner);
    CreateForm(frmFolder, owner);
    CreateForm(frmStartCopying, owner);
    copyingPage = installation.Copying ? installation.Copying(owner) : nullptr;
    CreateForm(frmChooseDir, owner);  // shows that directory
    CreateForm(frmSetupType, owner);
    CreateForm(frmGermanDlg, owner);
    for (TfrmMain* page : frmBackground->findChildren<TfrmMain*>(Qt::FindDirectChildrenOnly))
        page->SetNavigator(&wizard);
}

void FreeAllForms() {
    // The other windows are the background's children.
    delete frmBackground;
    copyingPage = nullptr;
}
