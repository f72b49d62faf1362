// What the installation's window tests share: the wizard's fixture
// (setup/wizard/WizardTestSupport.h) with the installation's pages behind it.
#pragma once

#include "setup/install/InstallationPagesUnit.h"
#include "setup/wizard/WizardTestSupport.h"

namespace setuptest {

// Each test: the wizard's fixture, and the installation's pages behind the summary.
class SetupFormTest : public WizardFormTest {
  protected:
    TInstallationPages Installation() const override { return InstallationPages(); }
};

}  // namespace setuptest
