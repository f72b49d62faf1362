// What a wizard page may ask of the wizard that owns it (setup/wizard/PageFlowUnit.h).
//
// A page names only itself. Which window comes next, which lies beneath and how
// each opens is the wizard's business, read from the table in PageFlow.h; so a
// page never reaches another page, and a test builds one page alone with a
// navigator that records what the page asked.
#pragma once

#include "setup/wizard/PageFlow.h"

namespace setup {

class PageNavigator {
  public:
    virtual ~PageNavigator() = default;

    // Next on a page that has stored its choices: the next page opens.
    virtual void Next(TPage from) = 0;
    // Back: the page closes and the page beneath it shows again.
    virtual void Back(TPage from) = 0;
    // Cancel: the exit confirmation, modally over the page.
    virtual void ConfirmExit() = 0;
    // Browse: the directory chooser, modally over the page.
    virtual void ChooseDirectory() = 0;
};

}  // namespace setup
