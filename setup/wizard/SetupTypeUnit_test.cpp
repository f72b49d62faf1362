// The German edition's setup type and custom pages.
#include "setup/wizard/SetupTypeUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "setup/wizard/CustomSetupUnit.h"
#include "setup/wizard/DiskSpace.h"
#include "setup/wizard/FolderUnit.h"
#include "setup/wizard/WizardTestSupport.h"

namespace setuptest {
namespace {

// Every test starts with the forms of language 7, drive C as the target and the system flag on.
// The tests reach the pages through the global form pointers and check the labels or
// setup::SetupState, which the click and activation handlers write.
class SetupTypeTest : public WizardFormTest {
  protected:
    void SetUp() override {
        WizardFormTest::SetUp();
        CreateForms(7);
        // The reserve is 160 Mb in the sizes expected below: 431 against 271 for Typical, and 166
        // against 6 for the compact solver alone.
        SetSystem(true);  // no component reserve
        setup::SetupState.TargetDrive = 'C';
    }
    // Clicks the button as a user would, so the page's click handler runs and stores the type.
    // Item 0 is Typical, 1 Custom and 2 Compact.
    static void Select(int item) { frmSetupType->rgSetupType->Button(item)->click(); }
    // A user's choice in a list.
    static void Choose(QComboBox* list, int index) {
        // Qt does not emit activated for an index set from code, so it is emitted by hand. Without
        // it the companion lists would not follow.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

// The page alone: Custom takes the custom page's boxes from SetupState, not from
// that page, and Next and Back name only this page.
TEST_F(SetupTypeTest, AlonePageStoresCustomAndAsksItsNavigator) {
    // Declared before the page's owner and so destroyed after it: the page never holds a pointer
    // to a navigator that is gone.
    RecordingNavigator navigator;
    TfrmSetupType* page = nullptr;
    CreateForm(page);
    const std::unique_ptr<TfrmSetupType> owned(page);
    page->SetNavigator(&navigator);
    // These two values differ from the boxes' starting state, so the flags expected below can come
    // only from SetupState.
    setup::SetupState.CustomBoxes.Builder = false;
    setup::SetupState.CustomBoxes.CompactSolver = true;
    page->rgSetupType->Button(1)->click();
    // The click alone has stored the type and the flags; Next has not been pressed yet.
    EXPECT_EQ(setup::SetupState.SetupType, setup::TSetupType::Custom);
    EXPECT_TRUE(setup::SetupState.InstallSolver && setup::SetupState.CompactSolver);
    EXPECT_FALSE(setup::SetupState.InstallBuilder);
    EXPECT_TRUE(setup::SetupState.InstallDrawer);
    page->btnNext->click();
    page->btnBack->click();
    EXPECT_EQ(navigator.asked, (std::vector<std::string>{"Next SetupType", "Back SetupType"}));
}

TEST_F(SetupTypeTest, EachTypeSetsTheProgramFlagsAndTheNeed) {
    // Nothing shows the window in this test, so the activation that stores the type and fills in
    // the need is run by hand.
    frmSetupType->FormActivate();
    EXPECT_EQ(frmSetupType->rgSetupType->ItemIndex(), 0);
    EXPECT_EQ(frmSetupType->lbSizeNeeded->text(), QStringLiteral("271 Mb"));
    // Compact shrinks the solver alone, which lowers the need by 85 Mb, from 271 to 186.
    Select(2);
    EXPECT_TRUE(setup::SetupState.CompactSolver);
    EXPECT_FALSE(setup::SetupState.CompactBuilder || setup::SetupState.CompactDrawer);
    EXPECT_EQ(frmSetupType->lbSizeNeeded->text(), QStringLiteral("186 Mb"));
    // Custom before the custom page was ever shown needs what Typical needs.
    Select(1);
    EXPECT_EQ(frmSetupType->lbSizeNeeded->text(), QStringLiteral("271 Mb"));
    // Changing the system flag does not touch the label by itself; the next activation recomputes
    // it. Custom is still selected, so 271 + 160 gives 431.
    SetSystem(false);
    frmSetupType->FormActivate();
    EXPECT_EQ(frmSetupType->lbSizeNeeded->text(), QStringLiteral("431 Mb"));
}

TEST_F(SetupTypeTest, CustomThenBackThenTypicalRestoresAllThreePrograms) {
    // The steps run in order, each on the page that the one before it brought up. The last one
    // ends the modal run.
    EXPECT_TRUE(RunModal([] { frmSetupType->ShowModal(); },
                         {[] {
                              Select(1);
                              frmSetupType->btnNext->click();
                          },
                          [] {
                              // Programs start ticked and compact boxes unticked, so these clicks
                              // drop the builder and make the solver compact. The flags in
                              // SetupState follow at the click, before the page is left.
                              frmCustomSetup->cbBuilder->click();
                              frmCustomSetup->cbCompactSolver->click();
                              EXPECT_FALSE(setup::SetupState.InstallBuilder);
                              frmCustomSetup->btnBack->click();
                          },
                          [] {
                              // The activation re-read the custom page's boxes.
                              EXPECT_FALSE(setup::SetupState.InstallBuilder);
                              EXPECT_TRUE(setup::SetupState.CompactSolver);
                              // Typical has to overwrite all the flags, not just add some: the
                              // builder comes back and the solver's compact flag is cleared.
                              Select(0);
                              ApplicationTerminate();
                          }}));
    const setup::TSetupState& s = setup::SetupState;
    EXPECT_TRUE(s.InstallSolver && s.InstallBuilder && s.InstallDrawer);
    EXPECT_FALSE(s.CompactSolver || s.CompactBuilder || s.CompactDrawer);
}

TEST_F(SetupTypeTest, TypicalAndCompactRefuseADriveThatCannotBeQueried) {
    setup::SetupState.TargetDrive = '\\';  // a network path
    frmSetupType->FormPaint();
    EXPECT_EQ(frmSetupType->lbSizeAvailable->text(), QStringLiteral("0 Mb"));
    // Item 1 is left out because Custom makes no space check on this page.
    for (int item : {0, 2}) {
        Select(item);
        frmSetupType->btnNext->click();  // refused: no page opens
        // Messages pile up over the loop, one after Typical and two after Compact. The assertion
        // stops the test before back() could read an empty list.
        ASSERT_EQ(dialogs.shown.size(), static_cast<size_t>(item == 0 ? 1 : 2));
        EXPECT_EQ(dialogs.shown.back().caption, "VUDIDIDODOZARIV");
        EXPECT_FALSE(frmFolder->isVisible());
    }
    // The languages are set by Next even when it refuses.
    EXPECT_EQ(setup::SetupState.SolverHelpLanguage, 7);
    // Custom goes on without a space check.
    EXPECT_TRUE(RunModal([] { frmSetupType->ShowModal(); }, {[] {
                                                                 Select(1);
                                                                 frmSetupType->btnNext->click();
                                                             },
                                                             [] {
                                                                 EXPECT_EQ(VisibleWindows(),
                                                                           "frmCustomSetup");
                                                                 ApplicationTerminate();
                                                             }}));
    // Still the two refusals from the loop, so Next on Custom added no message.
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(SetupTypeTest, LayoutFollowsTheWidestTexts) {
    const int w =
        std::max({setupui::TextWidth(frmSetupType->rgSetupType, QStringLiteral("Typisch")),
                  setupui::TextWidth(frmSetupType->rgSetupType, QStringLiteral("Manuell")),
                  setupui::TextWidth(frmSetupType->rgSetupType, QStringLiteral("Kompakt"))});
    for (QPlainTextEdit* memo : {frmSetupType->Memo2, frmSetupType->Memo3, frmSetupType->Memo4}) {
        // The memos start to the right of the widest button text, while their right edge stays at
        // 484. With w = 60 they start at 233 and are 251 wide.
        EXPECT_EQ(memo->x(), 128 + w + 45);
        EXPECT_EQ(memo->x() + memo->width(), 128 + 361 - 5);
    }
    const int labels = std::max(frmSetupType->Label7->width(), frmSetupType->Label8->width());
    EXPECT_EQ(frmSetupType->lbSizeNeeded->x(), 8 + labels + 5);
    EXPECT_EQ(frmSetupType->lbSizeAvailable->x(), 8 + labels + 5);
    EXPECT_EQ(frmSetupType->btnBrowse->text(), QStringLiteral("&Durchsuchen..."));
    EXPECT_EQ(frmSetupType->btnNext->text(), QStringLiteral("&Weiter >"));
}

TEST_F(SetupTypeTest, CustomListsAreFilledAtTheFirstActivationInTheEditionsOrder) {
    // Zero means nothing is stored yet; the first activation selects entry 0 and stores its
    // language, 7.
    EXPECT_EQ(setup::SetupState.SolverMainLanguage, 0);
    frmCustomSetup->FormActivate();
    for (QComboBox* list : frmCustomSetup->Lists()) {
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->itemText(0), QStringLiteral("Deutsch"));
        EXPECT_EQ(list->itemText(3), QStringLiteral("Dänisch"));
        EXPECT_EQ(list->currentIndex(), 0);
    }
    EXPECT_EQ(setup::SetupState.SolverMainLanguage, 7);
    EXPECT_EQ(setup::SetupState.SolverDictionaryLanguage, 7);
    // A choice other than the default is needed here: a second filling of the lists would put the
    // index back to 0.
    Choose(frmCustomSetup->cbDictionaryLanguageSolver, 1);
    frmCustomSetup->FormActivate();  // later activations keep the choices
    EXPECT_EQ(frmCustomSetup->cbDictionaryLanguageSolver->currentIndex(), 1);
}

TEST_F(SetupTypeTest, NextStoresTheLanguagesOfTheChosenEntries) {
    frmCustomSetup->FormActivate();
    Choose(frmCustomSetup->cbDictionaryLanguageSolver, 1);  // Englisch
    Choose(frmCustomSetup->cdMainLanguageSolver, 3);        // Dänisch
    Choose(frmCustomSetup->cbOnlineHelpLanguageSolver, 2);  // Spanisch
    Choose(frmCustomSetup->cdMainLanguageDrawer, 3);
    // Typing changes the text but not the list's current index, so Next has to go by the text.
    // Text that matches no entry is stored as 9, the same as Englisch.
    frmCustomSetup->cdMainLanguageGenerator->setEditText(QStringLiteral("Latein"));  // no entry
    EXPECT_TRUE(
        RunModal([] { frmCustomSetup->ShowModal(); }, {[] { frmCustomSetup->btnNext->click(); },
                                                       [] {
                                                           EXPECT_EQ(VisibleWindows(), "frmFolder");
                                                           ApplicationTerminate();
                                                       }}));
    const setup::TSetupState& s = setup::SetupState;
    EXPECT_EQ(s.SolverDictionaryLanguage, 9);
    EXPECT_EQ(s.SolverMainLanguage, 6);
    EXPECT_EQ(s.SolverHelpLanguage, 10);
    EXPECT_EQ(s.DrawerLanguage, 6);
    EXPECT_EQ(s.BuilderLanguage, 9);
}

TEST_F(SetupTypeTest, CompanionListsMoveTogetherOnlyOnAUsersChoice) {
    frmCustomSetup->FormActivate();
    TfrmCustomSetup* p = frmCustomSetup;
    // One choice in any of these four builder and drawer lists is meant to carry the other three
    // along; here it starts from the drawer's help list.
    Choose(p->cbOnlineHelpLanguageDrawer, 2);
    for (QComboBox* list : {p->cdMainLanguageGenerator, p->cbOnlineHelpLanguageGenerator,
                            p->cdMainLanguageDrawer, p->cbOnlineHelpLanguageDrawer})
        EXPECT_EQ(list->currentIndex(), 2) << list->objectName().toStdString();
    EXPECT_EQ(p->cdMainLanguageSolver->currentIndex(), 0);  // the solver's lists stand alone
    p->cdMainLanguageGenerator->setCurrentIndex(1);         // from code: no chain
    EXPECT_EQ(p->cdMainLanguageDrawer->currentIndex(), 2);
    Choose(p->cdMainLanguageSolver, 3);
    EXPECT_EQ(p->cdMainLanguageDrawer->currentIndex(), 2);
}

TEST_F(SetupTypeTest, NoProgramChosenShowsZeroKbAndTheMessage) {
    frmCustomSetup->FormActivate();
    // All three start ticked, so one click each unticks them.
    for (QCheckBox* box :
         {frmCustomSetup->cbSolver, frmCustomSetup->cbBuilder, frmCustomSetup->cbDrawer})
        box->click();
    EXPECT_EQ(frmCustomSetup->lbSizeNeeded->text(), QStringLiteral("0 Kb"));
    // Nothing is needed, so a drive with no space still passes the space check and the message
    // about the programs appears.
    setup::SetupState.TargetDrive = '\\';  // even with no space at all
    frmCustomSetup->btnNext->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The trailing space is part of the caption and tells this message from the one about space.
    EXPECT_EQ(dialogs.shown[0].caption, "VUDIDIDODOZARIV ");
    EXPECT_FALSE(frmFolder->isVisible());
}

TEST_F(SetupTypeTest, SpaceIsCheckedBeforeThePrograms) {
    frmCustomSetup->FormActivate();
    setup::SetupState.TargetDrive = '\\';
    // The programs are still ticked, so the need is above zero while the drive offers none.
    frmCustomSetup->btnNext->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "VUDIDIDODOZARIV");  // not enough space
}

TEST_F(SetupTypeTest, CompactSolverAloneNeedsSixMegabytes) {
    frmCustomSetup->FormActivate();
    frmCustomSetup->cbBuilder->click();
    frmCustomSetup->cbDrawer->click();
    frmCustomSetup->cbCompactSolver->click();
    EXPECT_EQ(frmCustomSetup->lbSizeNeeded->text(), QStringLiteral("6 Mb"));
    SetSystem(false);
    // Two clicks leave the box ticked as before but make the page recompute the need under the new
    // system flag: 6 + 160 = 166.
    frmCustomSetup->cbCompactSolver->click();
    frmCustomSetup->cbCompactSolver->click();
    EXPECT_EQ(frmCustomSetup->lbSizeNeeded->text(), QStringLiteral("166 Mb"));
}

TEST_F(SetupTypeTest, UntickingGreysTheGroupButKeepsItsChoices) {
    frmCustomSetup->FormActivate();
    Choose(frmCustomSetup->cdMainLanguageSolver, 2);
    frmCustomSetup->cbSolver->click();
    // The element type is spelled out because the widgets have different classes, from which no
    // common list type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{
             frmCustomSetup->gbSolver, frmCustomSetup->cbCompactSolver,
             frmCustomSetup->cdMainLanguageSolver, frmCustomSetup->Label1})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(frmCustomSetup->gbGenerator->isEnabled());
    frmCustomSetup->cbSolver->click();
    EXPECT_TRUE(frmCustomSetup->cdMainLanguageSolver->isEnabled());
    EXPECT_EQ(frmCustomSetup->cdMainLanguageSolver->currentIndex(), 2);
}

TEST_F(SetupTypeTest, CustomLayoutByTheWidestLabel) {
    TfrmCustomSetup* p = frmCustomSetup;
    int widest = 0;
    for (QLabel* l : {p->Label0, p->Label1, p->Label2, p->Label3, p->Label4, p->Label5, p->Label6})
        widest = std::max(widest, l->width());
    for (QComboBox* list : p->Lists()) {
        // The lists start 5 pixels after the widest label and end at 281 whatever its width. With
        // a widest label of 100 they start at 121 and are 160 wide.
        EXPECT_EQ(list->x(), 16 + widest + 5);
        EXPECT_EQ(list->x() + list->width(), 144 + 137);
    }
    EXPECT_EQ(p->Label3->text(), p->Label0->text());
    EXPECT_EQ(p->Label6->text(), p->Label2->text());
    EXPECT_EQ(p->cbCompactDrawer->text(), p->cbCompactSolver->text());
    // The page is not shown here, so isVisible() would be false for any widget; isVisibleTo()
    // tells whether the box itself is hidden.
    EXPECT_FALSE(p->cbCompactGenerator->isVisibleTo(p));
}

}  // namespace
}  // namespace setuptest
