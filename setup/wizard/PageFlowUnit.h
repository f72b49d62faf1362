// The page sequence carried out on the windows: the transition table of
// setup/wizard/PageFlow.h applied to the wizard's pages.
#pragma once

#include <QString>

#include "setup/wizard/PageFlow.h"

class TfrmMain;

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
void CreateAllForms();
// Deletes them all (tests; the program ends with them).
void FreeAllForms();
