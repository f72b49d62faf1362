// The installation's two pages inside the wizard: how they look in every edition,
// and the summary page's Next, which opens the copying page.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "setup/install/CopyingFilesUnit.h"
#include "setup/install/SetupCompleteUnit.h"
#include "setup/install/testsupport/SetupFormTestSupport.h"
#include "setup/wizard/StartCopyingUnit.h"

namespace setuptest {
namespace {

using InstallationPagesTest = SetupFormTest;

TEST_F(InstallationPagesTest, InstallPagesHaveNoCancelAndFinishEndsTheProgram) {
    for (int language : {6, 7, 10, 9}) {
        SCOPED_TRACE(language);
        CreateForms(language);
        EXPECT_FALSE(frmCopyingFiles->btnNext->isVisibleTo(frmCopyingFiles));
        EXPECT_FALSE(frmCopyingFiles->btnCancel->isVisibleTo(frmCopyingFiles));
        EXPECT_FALSE(frmCopyingFiles->panHR->isVisibleTo(frmCopyingFiles));
        EXPECT_EQ(frmCopyingFiles->Memo1->width(), frmCopyingFiles->ProgressBar1->width());
        EXPECT_EQ(frmCopyingFiles->ProgressBar1->maximum(), 100);
        EXPECT_FALSE(frmCopyingFiles->windowTitle().isEmpty());
        EXPECT_FALSE(frmComplete->btnCancel->isVisibleTo(frmComplete));
        FreeAllForms();
    }
    CreateForms(9);
    EXPECT_EQ(frmComplete->windowTitle(), QStringLiteral("Setup complete"));
    EXPECT_EQ(frmComplete->btnNext->text(), QStringLiteral("&Finish"));
    EXPECT_TRUE(RunModal([] { frmComplete->ShowModal(); },
                         {[] { QTest::keyClick(frmComplete, Qt::Key_Escape); },  // nothing
                          [] { frmComplete->btnNext->click(); }}));
    EXPECT_EQ(terminations, 1);
}

TEST_F(InstallationPagesTest, SummaryNextShowsTheCopyingPage) {
    CreateForms(7);
    bool copyingShown = false;
    EXPECT_TRUE(RunModal([] { frmStartCopying->ShowModal(); }, {[&] {
                             frmStartCopying->btnNext->click();
                             // No medium beside the test program: the run shows the
                             // copying page, stops at its first copy and ends setup.
                             copyingShown = frmCopyingFiles->InstallStarted() &&
                                            !dialogs.shown.empty() &&
                                            dialogs.shown.back().caption == "Warnung";
                             ApplicationTerminate();
                         }}));
    EXPECT_TRUE(copyingShown);
    EXPECT_TRUE(frmCopyingFiles->InstallStarted());
    EXPECT_FALSE(frmCopyingFiles->InModalLoop());
}

}  // namespace
}  // namespace setuptest
