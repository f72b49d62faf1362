// The completion page: its texts, and the finishing step that Finish and the
// window's frame both run once, starting the installers the system lacks.
#include "setup/install/SetupCompleteUnit.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/Process.h"
#include "platform/testsupport/TempXdg.h"
#include "setup/install/FinishingStep.h"
#include "setup/install/InstallRun.h"
#include "setup/install/testsupport/SetupFormTestSupport.h"

namespace setuptest {
namespace {

using Started = std::vector<std::vector<std::string>>;

// Replaces the process starter with a recorder, so the tests see the command lines of the
// installers and no installer is run.
class CompleteTest : public SetupFormTest {
  protected:
    void SetUp() override {
        SetupFormTest::SetUp();
        platform::SetProcessStarter(
            [this](const std::vector<std::string>& argv, platform::ShowWindow show) {
                EXPECT_EQ(show, platform::ShowWindow::Normal);
                started.push_back(argv);
                // Since every start reports failure, the rows that expect two commands also prove
                // that a failed first one does not hold back the second.
                return platform::kErrorFileNotFound;  // failures are ignored
            });
        // Drive Z: stands for the host's root, so the recorded programs appear as host paths:
        // "Z:\cd\ie5\" becomes "/cd/ie5/".
        setup::IeSetupDir = "Z:\\cd\\ie5\\";
        setup::HtmlHelpUpdateDir = "Z:\\cd\\HHUpd\\";
    }
    void TearDown() override {
        // The recorder captures this fixture and must be gone before the fixture is destroyed. The
        // folders are globals and would otherwise carry over into later tests.
        platform::SetProcessStarter({});
        setup::IeSetupDir.clear();
        setup::HtmlHelpUpdateDir.clear();
        SetupFormTest::TearDown();
    }
    Started started;
};

TEST_F(CompleteTest, TextsOfEveryEdition) {
    struct Case {
        int language;
        const char* caption;
        const char* finish;
        int lines;
        const char* first;
        const char* last;
    };
    for (const Case& c :
         {Case{6, "Installationen er fuldendt", "&Afslut", 7,
               "Deriz iz Iviza programmet er nu installeret på din computer.",
               "Klik med musen på Afslut-knappen for at afslutte installations-programmet."},
          // The German text ends with an empty line and has no closing line of its own.
          Case{7, "SETUP ist fertig", "&Beenden", 6,
               "VUDIDIDODOZARIV ist jetzt auf Ihrem Computer installiert worden.", ""},
          Case{10, "Instalación terminada", "&Terminar", 7,
               "El proceso de instalación ha sido completado.",
               "Oprima Terminar para acabar la instalación."},
          Case{9, "Setup complete", "&Finish", 7,
               "The crossword program is now installed to your computer.",
               "Click Finish to complete Setup."}}) {
        SCOPED_TRACE(c.language);
        CreateForms(c.language);
        EXPECT_EQ(frmComplete->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(frmComplete->btnNext->text(), QString::fromUtf8(c.finish));
        // Blank lines survive the split as empty strings, so six line breaks give seven entries.
        const QStringList lines = frmComplete->Memo1->toPlainText().split(QLatin1Char('\n'));
        // An assertion, not an expectation: the first, last and second entries are read below and
        // must exist.
        ASSERT_EQ(lines.size(), c.lines) << frmComplete->Memo1->toPlainText().toStdString();
        EXPECT_EQ(lines.first(), QString::fromUtf8(c.first));
        EXPECT_EQ(lines.last(), QString::fromUtf8(c.last));
        EXPECT_EQ(lines[1], QString());
        FreeAllForms();
    }
}

// Each row of the finishing table as a machine state: browser, compiled help,
// DCOM value, Windows 95.
TEST_F(CompleteTest, FinishStartsWhatTheSystemLacks) {
    // The expected paths use the "de" folder because the rows run with language 7.
    const std::vector<std::string> browser = {"/cd/ie5/de/ie5setup.exe"};
    const std::vector<std::string> help = {"/cd/HHUpd/de/hhupd.exe"};
    const std::vector<std::string> dcom = {"/cd/ie5/de/Dcom95.exe", "/c"};
    struct Row {
        bool htm, chm;
        const char* dcomValue;
        bool win95;
        Started expected;
    };
    // Without an HTML viewer the browser installer is expected alone, even in the second row,
    // where compiled help is missing too. With one, missing compiled help calls for hhupd.exe, but
    // on Windows 95 for the browser installer. "Y", "y" and " Yes " count as DCOM enabled, "N" and
    // a null value do not. The sixth row thus gives two commands: the browser installer for the
    // help on Windows 95, then Dcom95.exe.
    const Row rows[] = {
        {false, true, "Y", false, {browser}},
        {false, false, nullptr, true, {browser}},
        {true, false, "y", false, {help}},
        {true, false, " Yes ", true, {browser}},
        {true, false, "N", false, {help, dcom}},
        {true, false, nullptr, true, {browser, dcom}},
        {true, true, "", false, {dcom}},
        {true, true, "N", true, {browser}},
        {true, true, "Y", false, {}},
        {true, true, "Y", true, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << r.htm << r.chm << (r.dcomValue ? r.dcomValue : "-") << r.win95);
        CreateForms(7);
        // The state has to be in place before the page finishes, because Finish queries the system
        // at that moment.
        SetSystem(r.htm, r.chm, r.dcomValue, r.win95);
        // Commands and terminations recorded in the row before would otherwise count for this one.
        started.clear();
        terminations = 0;
        SetTerminateHandler(nullptr);  // a fresh program for each machine state
        SetTerminateHandler([this] { ++terminations; });
        EXPECT_TRUE(RunModal([] { frmComplete->ShowModal(); },
                             {[] {
                                  ASSERT_TRUE(Activate(frmComplete));
                                  // The key goes to whichever widget has the focus, so this also
                                  // checks that Return on the freshly shown page finishes it.
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                              },
                              [] {}}));
        EXPECT_EQ(terminations, 1);
        // Compares order as well as content: help or browser comes before DCOM.
        EXPECT_EQ(started, r.expected);
        FreeAllForms();
    }
}

TEST_F(CompleteTest, ClosingByTheFrameFinishesOnce) {
    CreateForms(9);
    // The same state as the fifth row of the table above, here with language 9 and therefore the
    // "en" folders.
    SetSystem(true, false, "N", false);
    // Closes the window without touching the button, so Finish is reached through FormClose.
    EXPECT_TRUE(RunModal([] { frmComplete->ShowModal(); }, {[] { frmComplete->close(); }}));
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(started, (Started{{"/cd/HHUpd/en/hhupd.exe"}, {"/cd/ie5/en/Dcom95.exe", "/c"}}));
    // A later Finish (the button of a page already gone) starts nothing again.
    frmComplete->btnNextClick();
    // FFinished is already set, so the count stays at the two commands from the close.
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(CompleteTest, OnThisMachineNothingStarts) {
    // A fresh machine: DCOM on and no Windows 95; the viewers exist here or not.
    CreateForms(9);
    // SetSystem is not called here, so the page judges the state that the fixture and this
    // computer provide.
    EXPECT_TRUE(RunModal([] { frmComplete->ShowModal(); },
                         {[] {
                              ASSERT_TRUE(Activate(frmComplete));
                              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                          },
                          [] {}}));
    EXPECT_EQ(terminations, 1);
    // The viewers are looked up as host programs: xdg-open for HTML and xchm for compiled help. If
    // either is absent an installer may rightly be started, so only the termination is checked
    // then.
    const bool viewers =
        !testsupport::FindProgram("xdg-open").empty() && !testsupport::FindProgram("xchm").empty();
    if (viewers) {
        EXPECT_TRUE(started.empty());
    }
}

}  // namespace
}  // namespace setuptest
