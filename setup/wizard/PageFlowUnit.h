// The page sequence carried out on the windows: the transition table of
// setup/wizard/PageFlow.h applied to the wizard's pages.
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
// SetupState's setup type as the setup type page names it (the summary's setup type).
QString SetupTypeText();
// Next: hides the page and opens the next one modally (the copying page without
// modality). Returns when the next page has closed.
void GoNext(TfrmMain* form, setup::TPage page);
// Back: closes the page and shows the one beneath it again.
void GoBack(TfrmMain* form, setup::TPage page);

// Creates every window of the setup in the order of program start: the background
// (the main window, parent of the others), the completion page, the welcome page,
// the exit confirmation, the destination page, the custom page, the program folder
// page, the summary page, the copying page, the directory chooser, the setup type
// page and the Yes/No window. Each window's FormCreate sets its texts.
void CreateAllForms(const TInstallationPages& installation = {});
// Deletes them all (tests; the program ends with them).
void FreeAllForms();
