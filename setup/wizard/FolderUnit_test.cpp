// The program folder page.
#include "setup/wizard/FolderUnit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/Paths.h"
#include "setup/wizard/DestinationUnit.h"
#include "setup/wizard/TargetDirectory.h"
#include "setup/wizard/WizardTestSupport.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;

// Adds to the wizard fixture the two views the tests compare: the Start menu's programs folder on
// the host, where they create entries, and the names the page lists.
class FolderTest : public WizardFormTest {
  protected:
    std::string ProgramsHost() {
        // The result is dereferenced unchecked, so the Programs value must still be in the
        // registry and its drive mapped when this is called.
        return *platform::WindowsToHost(setup::GetStartMenuProgramsDir());
    }
    static QStringList Listed() {
        QStringList names;
        for (int i = 0; i < frmFolder->lbExcistingProgramFolders->count(); ++i)
            names << frmFolder->lbExcistingProgramFolders->item(i)->text();
        return names;
    }
};

// No other window exists: the page stores its folder and asks only its navigator.
TEST_F(FolderTest, AlonePageStoresTheFolderAndAsksItsNavigator) {
    // Declared before the page's owner and so destroyed after it; the page never holds a pointer
    // to a navigator that is gone.
    RecordingNavigator navigator;
    TfrmFolder* page = nullptr;
    CreateForm(page);
    const std::unique_ptr<TfrmFolder> owned(page);
    page->SetNavigator(&navigator);
    page->edProgramFolder->setText(QStringLiteral("Games"));
    page->btnNext->click();
    // The state is checked after each click with a different name, which shows that Back stores
    // the field too and doesn't leave the value from Next.
    EXPECT_EQ(setup::SetupState.ProgramFolder, "Games");
    page->edProgramFolder->setText(QStringLiteral("Spiele"));
    page->btnBack->click();
    EXPECT_EQ(setup::SetupState.ProgramFolder, "Spiele");
    page->btnCancel->click();
    // Cancel is only a request to the navigator: the page opens no exit dialog itself, which is
    // why it can run here without one.
    EXPECT_EQ(navigator.asked,
              (std::vector<std::string>{"Next Folder", "Back Folder", "ConfirmExit"}));
}

TEST_F(FolderTest, ListsTheStartMenuFoldersOnceAndNoShortcuts) {
    const std::string programs = ProgramsHost();
    for (const char* d : {"Games", "Accessories", "Spil og sjov"})
        fs::create_directories(programs + "/" + d);
    // A file among the folders, which the listing has to leave out.
    testsupport::WriteHostFile(programs + "/Tarvix.lnk", "L");
    CreateForms(6);
    // The default name for language 6, set when the forms are created and before the page is
    // activated.
    EXPECT_EQ(frmFolder->edProgramFolder->text(), QStringLiteral("Deriz iz Iviza"));
    frmFolder->FormActivate();
    QStringList names = Listed();
    // Sorted here because the order of the listing is not what this test checks.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Accessories", "Games", "Spil og sjov"}));
    EXPECT_EQ(setup::SetupState.StartMenuProgramsDir, setup::GetStartMenuProgramsDir() + "\\");

    // Made after the first activation, so a second listing would show four names; the count of 3
    // proves that there was none.
    fs::create_directories(programs + "/Later");
    frmFolder->FormActivate();  // not refreshed
    EXPECT_EQ(Listed().size(), 3);
}

TEST_F(FolderTest, WithoutAProgramsFolderTheListStaysEmpty) {
    platform::TRegistry reg(platform::RootKey::CurrentUser);
    // Opened without creating it: the test needs the key the prefix already has, and a missing one
    // should stop it here.
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                            false));
    reg.DeleteValue("Programs");
    CreateForms(9);
    frmFolder->FormActivate();
    EXPECT_EQ(frmFolder->lbExcistingProgramFolders->count(), 0);
    // The empty directory is stored without a backslash, and the list stays empty instead of
    // showing the current directory.
    EXPECT_EQ(setup::SetupState.StartMenuProgramsDir, "");
}

TEST_F(FolderTest, AFolderNameWindows1252LacksIsShownAsItIsAndRefused) {
    fs::create_directories(ProgramsHost() + "/\u03a9mega");
    fs::create_directories(ProgramsHost() + "/Z\u00fcrich");
    CreateForms(9);
    frmFolder->FormActivate();
    QStringList names = Listed();
    names.sort();
    // QString sorts by code unit, so Z (5A) comes before omega (3A9).
    EXPECT_EQ(names, (QStringList{QStringLiteral("Z\u00fcrich"), QStringLiteral("\u03a9mega")}));
    QListWidget* list = frmFolder->lbExcistingProgramFolders;
    // The omega row must come before Zürich in the list: the field is expected to hold the default
    // "Crossword" still, which is true only until Zürich has been taken.
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        // setCurrentRow has selected the row, so the signal reaches the handler with an entry it
        // accepts. The signal is emitted directly, with no mouse event needed.
        emit list->itemDoubleClicked(list->item(row));
        if (list->item(row)->text() == QStringLiteral("\u03a9mega")) {
            EXPECT_EQ(frmFolder->edProgramFolder->text(), QStringLiteral("Crossword"));
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_NE(dialogs.shown[0].text.find("\"\u03a9mega\" cannot be chosen"),
                      std::string::npos)
                << dialogs.shown[0].text;
        } else {
            EXPECT_EQ(frmFolder->edProgramFolder->text(), QStringLiteral("Z\u00fcrich"));
        }
    }
}

TEST_F(FolderTest, DoubleClickTakesOnlyASelectedEntry) {
    fs::create_directories(ProgramsHost() + "/Games");
    CreateForms(9);
    frmFolder->FormActivate();
    QListWidget* list = frmFolder->lbExcistingProgramFolders;
    list->clearSelection();
    list->setCurrentRow(-1);
    // Called directly because the signal always carries an item. With the current row at -1 the
    // handler must return before it touches the current item, which is null.
    frmFolder->lbExcistingProgramFoldersDblClick();  // below the last entry
    EXPECT_EQ(frmFolder->edProgramFolder->text(), QStringLiteral("Crossword"));
    // Making a row current selects it as well, so the same handler now takes the name.
    list->setCurrentRow(0);
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(frmFolder->edProgramFolder->text(), QStringLiteral("Games"));
}

TEST_F(FolderTest, TheTypedNameSurvivesBackAndIsStoredByIt) {
    CreateForms(9);
    // The steps follow the pages as they appear: destination, folder, destination again, folder
    // again, and then the page after it, where the run is ended.
    EXPECT_TRUE(RunModal([] { frmDestination->ShowModal(); },
                         {[] { frmDestination->btnNext->click(); },
                          [] {
                              frmFolder->edProgramFolder->setText(QStringLiteral("Ord og spil"));
                              frmFolder->btnBack->click();
                          },
                          [] {
                              EXPECT_EQ(setup::SetupState.ProgramFolder, "Ord og spil");
                              frmDestination->btnNext->click();
                          },
                          [] {
                              // The field still holds the typed name, so neither the way back nor
                              // the second visit filled in the default again.
                              EXPECT_EQ(frmFolder->edProgramFolder->text(),
                                        QStringLiteral("Ord og spil"));
                              frmFolder->edProgramFolder->clear();  // not checked
                              frmFolder->btnNext->click();
                          },
                          [] { ApplicationTerminate(); }}));
    // The second visit's empty field has replaced "Ord og spil": Next stores what is there and
    // doesn't hold on to an earlier name.
    EXPECT_EQ(setup::SetupState.ProgramFolder, "");
}

TEST_F(FolderTest, FolderNamesAreWindows1252InTheState) {
    CreateForms(7);
    // A character Windows-1252 lacks is refused where it is typed.
    frmFolder->edProgramFolder->clear();
    // Sent as key presses, one for each character, since the refusal applies to typing. Of the six
    // characters only the ă is dropped, which leaves "Rtsél".
    for (QChar ch : QStringLiteral("R\u0103ts\u00E9l")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(frmFolder->edProgramFolder, &press);
    }
    EXPECT_EQ(frmFolder->edProgramFolder->text(), QStringLiteral("Rts\u00E9l"));
    frmFolder->edProgramFolder->setText(QStringLiteral("Rätsel"));
    EXPECT_EQ(frmFolder->edProgramFolder->text(), QStringLiteral("Rätsel"));
    EXPECT_TRUE(RunModal([] { frmFolder->ShowModal(); },
                         {[] { frmFolder->btnNext->click(); }, [] { ApplicationTerminate(); }}));
    // The ä, one UTF-16 unit in the field, is stored as the single byte E4, not as the two bytes
    // UTF-8 would use.
    EXPECT_EQ(setup::SetupState.ProgramFolder, "R\xE4tsel");
}

}  // namespace
}  // namespace setuptest
