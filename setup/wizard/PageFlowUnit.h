// The wizard: the one owner of the setup's windows and the navigator of its pages.
//
// CreateAllForms creates every window and hands each page the wizard as its
// navigator (setup/wizard/PageNavigator.h). A page stores its choices in
// setup::SetupState and asks the navigator for Next, Back, the exit confirmation
// or the directory chooser, naming only itself; the wizard opens the page the
// table in PageFlow.h names. Pages never reach each other: what one page decides
// for another (the setup type, the custom page's boxes) lies in SetupState.
//
// Adding a wizard page:
//   1. a form TfrmX : TfrmMain in setup/wizard/XUnit.h/.cpp, shaped as FolderUnit:
//      the constructor places the controls, FormCreate sets the texts
//      (setupui::Lang), btnNextClick and btnBackClick store the page's choices in
//      SetupState and call Navigator().Next(TPage::X) or Navigator().Back(...);
//   2. TPage::X and its rows in the transition table (PageFlow.cpp), and its
//      window in PageForm (PageFlowUnit.cpp);
//   3. its creation in CreateAllForms, at its place in the order;
//   4. tests: the page alone with setuptest::RecordingNavigator
//      (FolderUnit_test.cpp), its transitions (PageFlow_test.cpp) and the walk
//      through the pages (PageFlowUnit_test.cpp).
// A page of the installation itself belongs to setup/install and comes in
// through TInstallationPages.
#pragma once

#include <QString>
#include <functional>

#include "setup/wizard/PageFlow.h"

class QWidget;
class TfrmMain;

// Makes one of the installation's pages as a child of owner and runs its
// FormCreate (CreateForm).
using TPageMaker = std::function<TfrmMain*(QWidget* owner)>;

// The pages that carry out the installation belong to setup/install, which builds
// on the wizard; the program hands their makers in (setup/main.cpp). Without them
// (a test of the wizard alone) the summary page's Next opens nothing.
struct TInstallationPages {
    TPageMaker Complete;  // shown modally over the copying page when the run is done
    TPageMaker Copying;   // shown without modality by the summary page's Next
};

// The window of a page; nullptr when it has not been created.
TfrmMain* PageForm(setup::TPage page);
// Whether SetupState's setup type is Custom.
bool SetupTypeCustomSelected();

// Creates every window of the setup in the order of program start: the background
// (the main window, parent of the others), the completion page, the welcome page,
// the exit confirmation, the destination page, the custom page, the program folder
// page, the summary page, the copying page, the directory chooser, the setup type
// page and the Yes/No window. Each window's FormCreate sets its texts; every page
// gets the wizard as its navigator.
void CreateAllForms(const TInstallationPages& installation = {});
// Deletes them all (tests; the program ends with them).
void FreeAllForms();
