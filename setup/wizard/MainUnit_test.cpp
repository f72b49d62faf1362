// The base page, the background, the exit confirmation and the Yes/No window.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "setup/wizard/BackgroundUnit.h"
#include "setup/wizard/DDlgUnit.h"
#include "setup/wizard/ExitUnit.h"
#include "setup/wizard/SetupCommon.h"
#include "setup/wizard/WizardTestSupport.h"

namespace setuptest {
namespace {

using BaseTest = WizardFormTest;

// Language codes 6, 7, 10 and 9 select the Danish, German, Spanish and English texts. The title is
// checked on the background too, because the welcome page's FormCreate passes it on through
// SetApplicationTitle.
TEST_F(BaseTest, WelcomePageTextsInEveryEdition) {
    struct Case {
        int language;
        const char* title;
        const char* caption;
        const char* next;
        const char* cancel;
        const char* firstParagraph;
    };
    for (const Case& c : {Case{6, "Installation", "Installation af Duzez ed Uride Zozoriziva",
                               "&Fortsæt >", "&Afbryd", "Velkommen. Dette program"},
                          Case{7, "SETUP", "SETUP", "&Weiter >", "&Abbrechen",
                               "Willkommen zur VUDIDIDODOZARIV Installation."},
                          Case{10, "Instalación", "Instalación del programa de crucigramas",
                               "&Próximo >", "&Cancelar", "Bien venido a las programas"},
                          Case{9, "Setup", "Installation of Crossword programs", "&Next >",
                               "&Cancel", "Welcome. This program"}}) {
        SCOPED_TRACE(c.language);
        CreateForms(c.language);
        EXPECT_EQ(ApplicationTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(frmBackground->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(frmMain->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(frmMain->btnNext->text(), QString::fromUtf8(c.next));
        EXPECT_EQ(frmMain->btnCancel->text(), QString::fromUtf8(c.cancel));
        const QStringList lines = frmMain->Memo1->toPlainText().split(QLatin1Char('\n'));
        // Three paragraphs give 2 * 3 = 6 lines, the German four give 8. The check stops the test
        // before the lines are indexed.
        ASSERT_GE(lines.size(), 6);
        EXPECT_EQ(lines[0], QString());  // the design-time empty line stays
        EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(c.firstParagraph)))
            << lines[1].toStdString();
        EXPECT_EQ(lines[2], QString());
        EXPECT_NE(lines.last(), QString());  // no empty line after the last paragraph
        // The texts are chosen when the forms are created, so each language needs a new set of
        // forms.
        FreeAllForms();
    }
}

TEST_F(BaseTest, GermanWelcomeKeepsItsEmptyParagraph) {
    CreateForms(7);
    const QStringList lines = frmMain->Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[6], QString());
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("Um die Installation fortzusetzen")));
}

// The button positions hold only while the captions fit into 65 pixels; FitButtons would move the
// left edge of a wider one, so this also guards the font size.
TEST_F(BaseTest, BasePageLayout) {
    CreateForms(9);
    EXPECT_EQ(frmMain->size(), QSize(441, 294));
    EXPECT_EQ(frmMain->Image1->geometry(), QRect(8, 8, 105, 233));
    EXPECT_EQ(frmMain->Memo1->geometry(), QRect(128, 8, 305, 233));
    EXPECT_EQ(frmMain->panHR->geometry(), QRect(8, 256, 425, 3));
    EXPECT_EQ(frmMain->btnNext->geometry(), QRect(296, 264, 65, 25));
    EXPECT_EQ(frmMain->btnCancel->geometry(), QRect(368, 264, 65, 25));
    EXPECT_TRUE(frmMain->Memo1->isReadOnly());
    // With neither hint set, the title bar offers no way to close the page past its own buttons.
    EXPECT_FALSE(frmMain->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(frmMain->windowFlags() & Qt::WindowSystemMenuHint);
    // Every control is found by its name.
    for (const char* name : {"Image1", "Memo1", "panHR", "btnNext", "btnCancel"})
        EXPECT_NE(frmMain->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// Builder and drawer language are expected to equal the setup language's code in each edition.
TEST_F(BaseTest, BackgroundBannerAndCompanionLanguagesByEdition) {
    struct Case {
        int language;
        const char* banner;
        int companions;
    };
    for (const Case& c : {Case{6, "DERIZ IZ IVIZA", 6}, Case{7, "VUDIDIDODOZARIV", 7},
                          Case{10, "CRUCIGRAMAS", 10}, Case{9, "CROSSWORD", 9}}) {
        SCOPED_TRACE(c.language);
        CreateForms(c.language);
        EXPECT_EQ(frmBackground->Panel1->text(), QString::fromLatin1(c.banner));
        EXPECT_EQ(setup::SetupState.BuilderLanguage, c.companions);
        EXPECT_EQ(setup::SetupState.DrawerLanguage, c.companions);
        EXPECT_TRUE(frmBackground->Panel1->font().bold());
        // The German banner's font is set in points and the others in pixels. QFont returns -1 for
        // the unit that was not used, so each case has to ask for its own.
        if (c.language == 7)
            EXPECT_EQ(frmBackground->Panel1->font().pointSize(), 26);
        else
            EXPECT_EQ(frmBackground->Panel1->font().pixelSize(), 37);
        FreeAllForms();
    }
}

// close() from code is not spontaneous, so it gets past the window system check and is refused by
// FormClose with caNone. Both the page and its loop must survive that.
TEST_F(BaseTest, WelcomeRefusesToCloseAndItsModalLoopStays) {
    CreateForms(9);
    bool stillOpen = false;
    EXPECT_TRUE(RunModal([] { frmMain->ShowModal(); }, {[] { frmMain->close(); },
                                                        [&] {
                                                            stillOpen = frmMain->isVisible() &&
                                                                        frmMain->InModalLoop();
                                                            // The page refuses to close, so terminating is what
                                                            // lets ShowModal return here.
                                                            ApplicationTerminate();
                                                        }}));
    EXPECT_TRUE(stillOpen);
    // Exactly the one termination from the second step; the refused close must not have caused
    // another.
    EXPECT_EQ(terminations, 1);
}

TEST_F(BaseTest, PagesAskForNoBorderIconsAndComeBackFromMinimizingWithTheBackground) {
    CreateForms(9);
    frmBackground->show();
    // Called from within the steps, while the window is on screen. A failing ASSERT leaves only
    // this lambda, and the step goes on after it.
    auto comesBack = [](QWidget* window) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_FALSE(window->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // A widget has a native window handle only once it has been created for showing; the next
        // line needs it.
        ASSERT_TRUE(window->windowHandle());
        EXPECT_EQ(window->windowHandle()->transientParent(), frmBackground->windowHandle());
        // Minimized anyway, as openbox minimizes a dialog with the window it
        // belongs to.
        frmBackground->setWindowState(Qt::WindowMinimized);
        window->setWindowState(Qt::WindowMinimized);
        // Lets the pending events run before the window states are checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->isMinimized());
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(frmBackground->isMinimized());
    };
    EXPECT_TRUE(RunModal([] { frmMain->ShowModal(); },
                         {[&] {
                              // Checks the page first, then opens the confirmation over it, so
                              // that the next step finds frmExit in a nested loop. Resume leads
                              // back to the page's loop for the last step.
                              comesBack(frmMain);
                              frmMain->btnCancel->click();
                          },
                          [&] {
                              comesBack(frmExit);
                              frmExit->btnResume->click();
                          },
                          [&] {
                              // The background alone.
                              frmBackground->setWindowState(Qt::WindowMinimized);
                              QCoreApplication::processEvents();
                              EXPECT_FALSE(frmBackground->isMinimized());
                              ApplicationTerminate();
                          }}));
}

// Follows Esc through keyPressEvent, which clicks Cancel, to the navigator's exit confirmation.
TEST_F(BaseTest, EscOpensTheExitConfirmationAndResumeReturnsToThePage) {
    CreateForms(9);
    // Recorded inside the steps, because ApplicationTerminate hides the page and its visibility
    // can no longer be checked afterwards.
    bool exitShown = false, backOnPage = false;
    EXPECT_TRUE(RunModal([] { frmMain->ShowModal(); },
                         {[] { QTest::keyClick(frmMain, Qt::Key_Escape); },
                          [&] {
                              exitShown = frmExit->isVisible();
                              frmExit->btnResume->click();
                          },
                          [&] {
                              backOnPage = frmMain->isVisible() && !frmExit->isVisible();
                              ApplicationTerminate();
                          }}));
    EXPECT_TRUE(exitShown);
    EXPECT_TRUE(backOnPage);
    EXPECT_EQ(terminations, 1);  // only the test's own ending
}

// Two loops are pending when the confirmation is left, the page's and the confirmation's own. A
// single termination has to end both, or RunModal would not come back from the page.
TEST_F(BaseTest, ExitSetupEndsEveryModalLoopAndNothingOpensAfterwards) {
    CreateForms(9);
    int steps = 0;
    EXPECT_TRUE(RunModal([] { frmMain->ShowModal(); }, {[&] {
                                                            ++steps;
                                                            frmMain->btnCancel->click();
                                                        },
                                                        [&] {
                                                            ++steps;
                                                            // Esc in the confirmation is Exit
                                                            // Setup.
                                                            QTest::keyClick(frmExit,
                                                                            Qt::Key_Escape);
                                                        }}));
    // Shows that the second step really ran, so the confirmation had opened before the termination
    // was counted.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(ApplicationTerminated());
    EXPECT_FALSE(frmMain->isVisible());
    EXPECT_FALSE(frmExit->isVisible());
    // The flag set by the termination is still in force, so ShowModal returns before it shows the
    // page or enters a loop. If it did enter one, no step would be left to end it.
    frmMain->ShowModal();  // returns at once
    EXPECT_FALSE(frmMain->InModalLoop());
}

// Closing differs from Esc here: Esc presses Exit Setup and terminates, while close() just ends
// the confirmation's loop and leaves the count at 0.
TEST_F(BaseTest, ClosingTheConfirmationIsResume) {
    CreateForms(9);
    EXPECT_TRUE(RunModal([] { frmExit->ShowModal(); }, {[] { frmExit->close(); }}));
    EXPECT_EQ(terminations, 0);
}

// Counts line breaks, one fewer than the lines: 3 in German mean four lines, 4 in English mean
// five.
TEST_F(BaseTest, ExitConfirmationTextsAndLayout) {
    CreateForms(7);
    EXPECT_EQ(frmExit->windowTitle(), QStringLiteral("SETUP abbrechen"));
    EXPECT_EQ(frmExit->btnResume->text(), QStringLiteral("&Fortsetzen >"));
    // German: only the first paragraph is followed by an empty line.
    EXPECT_EQ(frmExit->Memo1->toPlainText().count(QLatin1Char('\n')), 3);
    EXPECT_EQ(frmExit->Memo1->toPlainText().split(QLatin1Char('\n'))[1], QString());
    // The German forms go before the English ones are created, as the texts depend on the language
    // in force at creation.
    FreeAllForms();
    CreateForms(9);
    EXPECT_EQ(frmExit->size(), QSize(327, 165));
    EXPECT_EQ(frmExit->btnResume->geometry(), QRect(168, 136, 75, 25));
    EXPECT_EQ(frmExit->btnExit->geometry(), QRect(248, 136, 75, 25));
    EXPECT_EQ(frmExit->btnExit->text(), QStringLiteral("E&xit Setup"));
    EXPECT_EQ(frmExit->Memo1->toPlainText().count(QLatin1Char('\n')), 4);
}

// Takes each way of answering in turn: Ja and Enter must give 6, while Nein, Esc and closing the
// window must give 7.
TEST_F(BaseTest, YesNoWindowAnswersSixOnlyForJa) {
    CreateForms(9);
    // The forms are created for English, yet this window keeps its German caption.
    EXPECT_EQ(frmGermanDlg->windowTitle(), QStringLiteral("Bestätigung"));
    EXPECT_EQ(frmGermanDlg->size(), QSize(348, 122));
    struct Case {
        // Serves as the label of the case and as the question put to AskYesNo.
        const char* how;
        std::function<void()> answer;
        int expected;
    };
    const std::vector<Case> cases{
        {"Ja", [] { frmGermanDlg->OKBtn->click(); }, 6},
        {"Enter", [] { QTest::keyClick(frmGermanDlg, Qt::Key_Return); }, 6},
        {"Nein", [] { frmGermanDlg->CancelBtn->click(); }, 7},
        {"Esc", [] { QTest::keyClick(frmGermanDlg, Qt::Key_Escape); }, 7},
        {"close box", [] { frmGermanDlg->close(); }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Starts at neither 6 nor 7, so a call that returns without setting an answer fails the
        // comparison.
        int answer = 0;
        QString shown;
        EXPECT_TRUE(RunModal([&] { answer = setup::AskYesNo(c.how); }, {[&] {
                                 // Read while the window is open and compared once it has closed.
                                 shown = frmGermanDlg->Memo1->toPlainText();
                                 // A window that cannot be activated fails here, before the answer
                                 // is tried, so the failure is not mistaken for a wrong answer.
                                 ASSERT_TRUE(Activate(frmGermanDlg));
                                 c.answer();
                             }}));
        EXPECT_EQ(answer, c.expected);
        // The same window serves all the cases, so text left from an earlier question, or an empty
        // first line as on the welcome page, would fail here.
        EXPECT_EQ(shown, QString::fromLatin1(c.how));  // only this question
    }
}

}  // namespace
}  // namespace setuptest
