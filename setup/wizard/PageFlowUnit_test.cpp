// The page sequence of both kinds of edition, walked forward and back, with
// Cancel, Resume and Exit Setup on every page.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpontaneKeyEvent>
#include <filesystem>

#include "platform/Prefix.h"
#include "setup/wizard/ChooseDirUnit.h"
#include "setup/wizard/CustomSetupUnit.h"
#include "setup/wizard/DestinationUnit.h"
#include "setup/wizard/ExitUnit.h"
#include "setup/wizard/FolderUnit.h"
#include "setup/wizard/SetupTypeUnit.h"
#include "setup/wizard/StartCopyingUnit.h"
#include "setup/wizard/WizardTestSupport.h"

namespace setuptest {
namespace {

using FlowTest = WizardFormTest;
using Step = std::function<void()>;

// A step that checks which windows are visible, then acts.
Step Expect(const char* windows, std::function<void()> action) {
    // The text is captured as a bare pointer, so it must outlive the step; string literals do.
    // EXPECT_EQ does not stop the step, so after a mismatch the action still runs and the walk
    // goes on to its next page.
    return [windows, action] {
        EXPECT_EQ(VisibleWindows(), windows);
        action();
    };
}

// Ends a walk that would otherwise leave its last page waiting in a modal loop. The fixture's
// handler counts the call in terminations.
Step End(const char* windows) {
    return [windows] {
        EXPECT_EQ(VisibleWindows(), windows);
        ApplicationTerminate();
    };
}

TEST_F(FlowTest, OtherEditionsGoWelcomeDestinationFolderSummaryAndBack) {
    // None of these is the German code 7, so all three take the table's Other rows and must give
    // the same walk.
    for (int language : {9, 6, 10}) {
        SCOPED_TRACE(language);
        CreateForms(language);
        SetSystem(true);
        // Three times Next leads to the summary and three times Back returns to the welcome page.
        // The last Next shows that the wizard can go forward again after a full retreat. A single
        // name per step also proves that the page left behind was hidden or closed.
        EXPECT_TRUE(RunModal(
            [] { frmMain->ShowModal(); },
            {Expect("frmMain", [] { frmMain->btnNext->click(); }),
             Expect("frmDestination", [] { frmDestination->btnNext->click(); }),
             Expect("frmFolder", [] { frmFolder->btnNext->click(); }),
             Expect("frmStartCopying", [] { frmStartCopying->btnBack->click(); }),
             Expect("frmFolder", [] { frmFolder->btnBack->click(); }),
             Expect("frmDestination", [] { frmDestination->btnBack->click(); }),
             Expect("frmMain", [] { frmMain->btnNext->click(); }), End("frmDestination")}));
        // Only the solver, in the edition's language.
        const setup::TSetupState& s = setup::SetupState;
        // The reference reads the global state after the walk, so these checks see what the
        // windows' creation and the pages' handlers left there.
        EXPECT_TRUE(s.InstallSolver);
        EXPECT_FALSE(s.InstallBuilder || s.InstallDrawer || s.CompactSolver);
        for (int code : {s.SolverMainLanguage, s.SolverHelpLanguage, s.SolverDictionaryLanguage,
                         s.BuilderLanguage, s.DrawerLanguage})
            EXPECT_EQ(code, language);
        // The windows are globals, so this round's set is deleted before the next round creates
        // its own. The counting handler is installed anew after a run that ended in
        // ApplicationTerminate.
        FreeAllForms();
        SetTerminateHandler([this] { ++terminations; });
    }
}

TEST_F(FlowTest, GermanEditionGoesThroughSetupTypeAndCustom) {
    CreateForms(7);
    SetSystem(true);
    setup::SetupState.TargetDrive = 'C';
    // The folder page is left by Back twice, with a different answer each time. With Typical it
    // returns to the setup type page, with Custom to the custom page, because the wizard looks up
    // the selection in SetupState when Back is pressed and keeps no history of its own.
    EXPECT_TRUE(
        RunModal([] { frmMain->ShowModal(); },
                 {Expect("frmMain", [] { frmMain->btnNext->click(); }),
                  Expect("frmSetupType", [] { frmSetupType->btnNext->click(); }),  // Typical
                  Expect("frmFolder", [] { frmFolder->btnBack->click(); }),
                  Expect("frmSetupType",
                         [] {
                             // Button 1 is Custom; the group starts at index 0, Typical. The click
                             // comes before Next because the wizard picks the target from the
                             // selection in SetupState at that moment.
                             frmSetupType->rgSetupType->Button(1)->click();  // Custom
                             frmSetupType->btnNext->click();
                         }),
                  Expect("frmCustomSetup", [] { frmCustomSetup->btnNext->click(); }),
                  Expect("frmFolder", [] { frmFolder->btnBack->click(); }),  // back to custom
                  Expect("frmCustomSetup", [] { frmCustomSetup->btnBack->click(); }),
                  Expect("frmSetupType", [] { frmSetupType->btnBack->click(); }),
                  Expect("frmMain", [] { frmMain->btnNext->click(); }), End("frmSetupType")}));
    EXPECT_EQ(setup::SetupState.SolverMainLanguage, 7);
    EXPECT_EQ(setup::SetupState.SolverDictionaryLanguage, 7);
}

TEST_F(FlowTest, EscOnEveryPageOpensTheConfirmationAndResumeKeepsThePage) {
    CreateForms(7);
    SetSystem(true);
    setup::SetupState.TargetDrive = 'C';
    // Builds three steps for one page: press Esc, resume from the confirmation, then leave by the
    // given action. They cannot be one step, since the confirmation opens with ShowModal and the
    // key press does not return until it closes; the second step has to run inside that nested
    // loop.
    auto escThenResume = [](TfrmMain* page, std::function<void()> next) {
        return std::vector<Step>{[page] { QTest::keyClick(page, Qt::Key_Escape); },
                                 [page] {
                                     const std::string name = page->objectName().toStdString();
                                     // VisibleWindows gives the names in alphabetical order with
                                     // commas between them, and min and max build the same order
                                     // for either case. The custom page gives
                                     // "frmCustomSetup,frmExit", the welcome page
                                     // "frmExit,frmMain".
                                     EXPECT_EQ(VisibleWindows(),
                                               std::min(name, std::string("frmExit")) + "," +
                                                   std::max(name, std::string("frmExit")));
                                     frmExit->btnResume->click();
                                 },
                                 [page, next] {
                                     // With the confirmation gone, the same page must be the only
                                     // window left before the walk moves on.
                                     EXPECT_EQ(VisibleWindows(), page->objectName().toStdString());
                                     next();
                                 }};
    };
    std::vector<Step> steps;
    // The form pointers are read while this list is built, so the windows must exist by now. The
    // summary page is left by Cancel and not by Next, which keeps the copying page from opening.
    for (auto [page, next] : std::vector<std::pair<TfrmMain*, Step>>{
             {frmMain, [] { frmMain->btnNext->click(); }},
             {frmSetupType,
              [] {
                  frmSetupType->rgSetupType->Button(1)->click();
                  frmSetupType->btnNext->click();
              }},
             {frmCustomSetup, [] { frmCustomSetup->btnNext->click(); }},
             {frmFolder, [] { frmFolder->btnNext->click(); }},
             {frmStartCopying, [] { frmStartCopying->btnCancel->click(); }}}) {
        for (Step& s : escThenResume(page, next)) steps.push_back(s);
    }
    // Answers the confirmation that the summary page's Cancel has just opened. With three steps
    // for each of five pages, this is the sixteenth.
    steps.push_back(Expect("frmExit,frmStartCopying", [] { frmExit->btnExit->click(); }));
    EXPECT_TRUE(RunModal([] { frmMain->ShowModal(); }, steps));
    // Five confirmations were resumed and one was exited, so only the last may have ended the
    // setup.
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(VisibleWindows(), "");
    // Nothing was installed or written: no installation folder, no product key.
    EXPECT_FALSE(std::filesystem::exists(platform::PrefixDir() + "/drive_c/Program Files"));
    platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::Read);
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\CrossWord Zemble"));
}

// Presses Enter in a control and returns the name of the window that this opened
// over the control's window (closed again at once), or "".
std::string EnterIn(QWidget* control) {
    QWidget* window = control->window();
    std::string opened;
    // Queued before the key press, because a window opened modally by Enter would block keyClick
    // until someone closes it. The timer then fires inside that window's own loop and closes it.
    QTimer::singleShot(0, [&opened, window] {
        QWidget* modal = QApplication::activeModalWidget();
        // The window under test may itself be the active modal one; that means Enter opened
        // nothing.
        if (!modal || modal == window) return;
        opened = modal->objectName().toStdString();
        if (modal == frmExit)
            frmExit->btnResume->click();
        else
            modal->close();
    });
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(control, Qt::Key_Return);
    // If nothing opened, the timer may still be waiting. It has to fire here, since it holds a
    // reference to the local variable opened.
    QCoreApplication::processEvents();
    return opened;
}

// Enter in every control of the window that takes the keyboard but is no push
// button: nothing opens and the window stays.
void EnterDoesNothingInTheControlsOf(QWidget* window) {
    // Counts the controls tried, so that the loop cannot pass by finding none.
    int controls = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // findChildren searches the whole tree, including windows owned by this one, so controls
        // of other windows are dropped first. Hidden, disabled and non-Tab controls cannot be
        // reached by keyboard, and push buttons are left out because Enter is meant to press them.
        if (control->window() != window || !control->isVisible() || !control->isEnabled() ||
            !(control->focusPolicy() & Qt::TabFocus) || qobject_cast<QPushButton*>(control))
            continue;
        ++controls;
        SCOPED_TRACE(window->objectName().toStdString() + " " + control->metaObject()->className() +
                     " " + control->objectName().toStdString());
        EXPECT_EQ(EnterIn(control), "");
        EXPECT_EQ(QApplication::activeModalWidget(), window);
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_GT(controls, 0) << window->objectName().toStdString();
}

// Enter on the focused button presses it.
Step EnterOn(QPushButton* button) {
    // The button pointer is taken when the step is made, not when it runs. Lists that call EnterOn
    // directly therefore have to be built after CreateForms, and again after FreeAllForms.
    return [button] {
        button->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
    };
}

TEST_F(FlowTest, EnterPressesOnlyTheFocusedButtonNeverCancel) {
    CreateForms(9);
    SetSystem(true);
    EXPECT_TRUE(RunModal([] { frmMain->ShowModal(); },
                         {EnterOn(frmMain->btnNext), EnterOn(frmDestination->btnBrowse),
                          [] {
                              // The typed letter joins the folder already in the box, turning
                              // "Crossword Zemble" into "Crossword ZembleX". SetupState has the
                              // new name before OK is pressed.
                              QTest::keyClicks(frmChooseDir->edXWordFolder, QStringLiteral("X"));
                              EnterDoesNothingInTheControlsOf(frmChooseDir);
                              // The drive and folder the user chose are still there.
                              EXPECT_EQ(setup::SetupState.TargetFolder, "Crossword ZembleX");
                              EnterOn(frmChooseDir->btnOK)();
                          },
                          [] {
                              EXPECT_EQ(VisibleWindows(), "frmDestination");
                              EXPECT_EQ(setup::SetupState.TargetFolder, "Crossword ZembleX");
                              EnterOn(frmDestination->btnNext)();
                          },
                          [] {
                              EnterDoesNothingInTheControlsOf(frmFolder);
                              EnterOn(frmFolder->btnNext)();
                          },
                          [] {
                              EnterDoesNothingInTheControlsOf(frmStartCopying);
                              // The confirmation: Enter on Resume goes back to the page.
                              EnterOn(frmStartCopying->btnCancel)();
                          },
                          [] {
                              EXPECT_EQ(VisibleWindows(), "frmExit,frmStartCopying");
                              // Resume holds the focus when the confirmation appears, so a further
                              // Enter keeps the setup running.
                              EXPECT_EQ(frmExit->focusWidget(), frmExit->btnResume);
                              EnterOn(frmExit->btnResume)();
                          },
                          End("frmStartCopying")}));
    EXPECT_EQ(terminations, 1);

    // The second half repeats the check in the German edition, whose setup type and custom pages
    // the first walk does not reach.
    FreeAllForms();
    SetTerminateHandler([this] { ++terminations; });
    CreateForms(7);
    SetSystem(true);
    setup::SetupState.TargetDrive = 'C';
    EXPECT_TRUE(RunModal([] { frmMain->ShowModal(); },
                         {EnterOn(frmMain->btnNext),
                          [] {
                              EnterDoesNothingInTheControlsOf(frmSetupType);
                              // Enter in the radio group must not have moved the choice; Custom is
                              // then picked by a real click.
                              EXPECT_EQ(frmSetupType->rgSetupType->ItemIndex(), 0);
                              frmSetupType->rgSetupType->Button(1)->click();  // Custom
                              EnterOn(frmSetupType->btnNext)();
                          },
                          [] {
                              EnterDoesNothingInTheControlsOf(frmCustomSetup);
                              EXPECT_TRUE(frmCustomSetup->cbSolver->isChecked());
                              EnterOn(frmCustomSetup->btnNext)();
                          },
                          End("frmFolder")}));
}

TEST_F(FlowTest, ResumeAndExitSetupOnTheDestinationPageOfAnotherEdition) {
    CreateForms(10);
    EXPECT_TRUE(RunModal(
        [] { frmMain->ShowModal(); },
        {[] { frmMain->btnNext->click(); }, [] { QTest::keyClick(frmDestination, Qt::Key_Escape); },
         Expect("frmDestination,frmExit", [] { frmExit->close(); }),  // the close box: Resume
         Expect("frmDestination", [] { frmDestination->btnCancel->click(); }),
         Expect("frmDestination,frmExit", [] { QTest::keyClick(frmExit, Qt::Key_Escape); })}));
    // The close box only resumed, as the next step found the page alone again. The one termination
    // comes from Esc pressed on the confirmation.
    EXPECT_EQ(terminations, 1);
}

TEST_F(FlowTest, CloseRequestsAreRefusedOnThePagesButBackClosesThem) {
    CreateForms(9);
    EXPECT_TRUE(RunModal(
        [] { frmMain->ShowModal(); },
        {[] { frmMain->btnNext->click(); },
         [] {
             // The window system's close (Alt+F4): a spontaneous event.
             QCloseEvent close;
             QSpontaneKeyEvent::setSpontaneous(&close);
             QApplication::sendEvent(frmDestination, &close);
             EXPECT_TRUE(frmDestination->isVisible());
             // A page can be visible after its modal loop has ended, so a refused close is proved
             // only by both checks together.
             EXPECT_TRUE(frmDestination->InModalLoop());
         },
         Expect("frmDestination", [] { frmDestination->btnBack->click(); }), End("frmMain")}));
}

TEST_F(FlowTest, SummaryListsTheSettings) {
    CreateForms(9);
    setup::SetupState.TargetBaseDir = "C:\\Program Files\\";
    setup::SetupState.TargetFolder = "Crossword Zemble";
    setup::SetupState.ProgramFolder = "Crossword";
    // Called directly, without showing the page. The text is built afresh from SetupState on each
    // activation, so the test can change the state and call it again.
    frmStartCopying->FormActivate();
    EXPECT_EQ(frmStartCopying->Memo2->toPlainText(),
              QStringLiteral("Setup Type:\n   Typical\n\nTarget Directory:\n   C:\\Program "
                             "Files\\Crossword Zemble\n\nTarget Folder:\n   Crossword"));
    setup::SetupState.ProgramFolder.clear();
    const std::string longBase = "D:\\" + std::string(120, 'l') + "\\";
    setup::SetupState.TargetBaseDir = longBase;
    frmStartCopying->FormActivate();
    const QStringList lines = frmStartCopying->Memo2->toPlainText().split(QLatin1Char('\n'));
    // An ASSERT, because the lines are indexed below. Three blocks of heading and value with two
    // blank lines between them make 8: the directory is at index 4, the program folder at index 7.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[4], QStringLiteral("   ") + QString::fromStdString(longBase) +
                            QStringLiteral("Crossword Zemble"));  // whole, scrolls sideways
    // An empty program folder still gets its line, holding just the three spaces of indent.
    EXPECT_EQ(lines[7], QStringLiteral("   "));
    // toPlainText does not show how lines are wrapped on screen, so the wrap mode is checked by
    // itself.
    EXPECT_EQ(frmStartCopying->Memo2->lineWrapMode(), QPlainTextEdit::NoWrap);

    FreeAllForms();
    CreateForms(7);
    setup::SetupState.SetupType = setup::TSetupType::Compact;  // the setup type page's Next
    frmStartCopying->FormActivate();
    EXPECT_TRUE(frmStartCopying->Memo2->toPlainText().startsWith(
        QStringLiteral("Der Typ vom Installieren:\n   Kompakt\n\nZielverzeichnis:")));
}

TEST_F(FlowTest, AChangedProgramFolderReachesTheSummary) {
    CreateForms(9);
    // Starts at the folder page; the table needs only the current page, so no earlier one has to
    // be open.
    EXPECT_TRUE(RunModal([] { frmFolder->ShowModal(); },
                         {[] { frmFolder->btnNext->click(); },
                          [] {
                              EXPECT_TRUE(frmStartCopying->Memo2->toPlainText().endsWith(
                                  QStringLiteral("\n   Crossword")));
                              frmStartCopying->btnBack->click();
                          },
                          [] {
                              // The summary was already shown once with the default name. Going
                              // back, editing and pressing Next must rebuild its text instead of
                              // showing the old one.
                              frmFolder->edProgramFolder->setText(QStringLiteral("Games"));
                              frmFolder->btnNext->click();
                          },
                          [] {
                              EXPECT_TRUE(frmStartCopying->Memo2->toPlainText().endsWith(
                                  QStringLiteral("\n   Games")));
                              ApplicationTerminate();
                          }}));
}

}  // namespace
}  // namespace setuptest
