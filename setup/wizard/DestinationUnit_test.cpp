// The destination page and the directory chooser.
#include "setup/wizard/DestinationUnit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "platform/Prefix.h"
#include "setup/wizard/ChooseDirUnit.h"
#include "setup/wizard/DiskSpace.h"
#include "setup/wizard/FolderUnit.h"
#include "setup/wizard/SetupTypeUnit.h"
#include "setup/wizard/StartCopyingUnit.h"
#include "setup/wizard/WizardTestSupport.h"

namespace setuptest {
namespace {

namespace fs = std::filesystem;

// Builds on the wizard fixture and adds drives: a test can map further letters to scratch folders
// and find a letter's row in the chooser's drive list.
class DestinationTest : public WizardFormTest {
  protected:
    // Maps a drive letter to a host folder (created) of the scratch area.
    std::string MapDrive(char letter, const std::string& name) {
        const std::string host = prefix.Scratch() + "/" + name;
        fs::create_directories(host);
        // A drive is a symbolic link named after its letter, such as "d:", in the prefix's
        // dosdevices folder. create_symlink throws if the link exists, so a letter can be mapped
        // once per prefix. The tests map drives before CreateForms, so they are there when the
        // chooser is built.
        fs::create_symlink(host, platform::PrefixDir() + "/dosdevices/" + letter + ":");
        return host;
    }
    static int DriveIndex(char letter) {
        // The drive list keeps the letter as an int in each entry's data, in lower case; 'D' would
        // find nothing and give -1.
        return frmChooseDir->DriveComboBox1->findData(static_cast<int>(letter));
    }
};

// Checks each edition's default target together with the captions on the page, then the exact
// label and title of the English one.
TEST_F(DestinationTest, DefaultDirectoryByEditionFromTheProgramFilesFolder) {
    struct Case {
        int language;
        const char* folder;  // Windows-1252
        const char* next;
        const char* browse;
    };
    // The folder names are Windows-1252 bytes while the captions are UTF-8, which is why the
    // checks below convert them differently. In "R\xE4tsel" the escape ends before the t, since t
    // is not a hexadecimal digit.
    for (const Case& c : {Case{6, "Kryds Zemble", "&Fortsæt >", "Gennemse..."},
                          Case{7, "R\xE4tsel Zemble", "&Nächste >", "B&rowse..."},
                          Case{10, "Crucigrama Zemble", "&Próximo >", "Explorar..."},
                          Case{9, "Crossword Zemble", "&Next >", "B&rowse..."}}) {
        SCOPED_TRACE(c.language);
        CreateForms(c.language);
        const setup::TSetupState& s = setup::SetupState;
        EXPECT_EQ(s.TargetDrive, 'C');
        EXPECT_EQ(s.TargetBaseDir, "C:\\Program Files\\");
        EXPECT_EQ(s.TargetFolder, c.folder);
        EXPECT_EQ(frmDestination->btnNext->text(), QString::fromUtf8(c.next));
        EXPECT_EQ(frmDestination->btnBrowse->text(), QString::fromUtf8(c.browse));
        EXPECT_TRUE(frmDestination->lbProgramFilesDir->text().startsWith(
            QStringLiteral("C:\\Program Files\\")));
        // The chooser, created later, shows that directory.
        EXPECT_EQ(frmChooseDir->DirectoryListBox1->Directory(), "C:\\Program Files");
        // Latin-1 and Windows-1252 both have ä at E4, so toLatin1 gives the same bytes as the
        // expected folder name.
        EXPECT_EQ(frmChooseDir->edXWordFolder->text().toLatin1().toStdString(), c.folder);
        // The forms are global, so each round frees its own before the next edition creates them
        // again.
        FreeAllForms();
    }
    CreateForms(9);
    EXPECT_EQ(frmDestination->lbProgramFilesDir->text(),
              QStringLiteral("C:\\Program Files\\...\\Crossword Zemble"));
    EXPECT_EQ(frmDestination->gbDestination->title(),
              QStringLiteral("Choose destination location"));
}

// Whatever the registry holds for the Program Files folder, the target must start with a drive and
// a root, even when the value is missing or empty.
TEST_F(DestinationTest, TheDestinationIsNeverARelativePath) {
    // The setup runs from its medium's folder.
    const fs::path old = fs::current_path();
    fs::create_directories(platform::PrefixDir() + "/drive_c/medium");
    // The host folder lies under drive_c, so the current directory reads as C:\medium in Windows
    // terms. That makes a path resolved against it easy to tell from the C:\Program Files default.
    fs::current_path(platform::PrefixDir() + "/drive_c/medium");
    enum class Value { Missing, Empty, NotAString, StoreUnreadable, NoSuchDrive };
    struct Case {
        Value value;
        const char* base;         // at start, on the destination page
        const char* browsedBase;  // after Browse and OK: what the directory list showed
    };
    // A missing or empty value resolves to the current directory, while a value of the wrong type
    // or an unreadable store gives C:\Program Files. An unmapped drive is kept as it stands until
    // the user browses. The directory list cannot show Q:, so OK then stores the current directory
    // instead.
    const Case cases[] = {
        {Value::Missing, "C:\\medium\\", "C:\\medium\\"},
        {Value::Empty, "C:\\medium\\", "C:\\medium\\"},
        {Value::NotAString, "C:\\Program Files\\", "C:\\Program Files\\"},
        {Value::StoreUnreadable, "C:\\Program Files\\", "C:\\Program Files\\"},
        {Value::NoSuchDrive, "Q:\\Program Files\\", "C:\\medium\\"},
    };
    fs::create_directories(platform::PrefixDir() + "/drive_c/Program Files");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.value));
        platform::TRegistry reg(platform::RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", false));
        // The registry keeps its contents from one round to the next, so each case writes or
        // deletes the value itself.
        switch (c.value) {
            case Value::Missing:
                reg.DeleteValue("ProgramFilesDir");
                break;
            case Value::Empty:
                reg.WriteString("ProgramFilesDir", "");
                break;
            case Value::NotAString:
                reg.WriteInteger("ProgramFilesDir", 1);
                break;
            case Value::StoreUnreadable:
                // The stored value is a good one, so the result of this case comes from the read
                // fault alone.
                reg.WriteString("ProgramFilesDir", "C:\\Program Files");
                break;
            case Value::NoSuchDrive:
                reg.WriteString("ProgramFilesDir", "Q:\\Program Files");
                break;
        }
        platform::RegistryFaults faults;
        faults.corrupt = c.value == Value::StoreUnreadable;
        platform::ScopedRegistryFaults registryFaults(faults);
        CreateForms(9);
        // The fault covers only CreateForms, where the default directory is read; the walk through
        // the pages runs with a working registry.
        registryFaults.Remove();
        EXPECT_EQ(setup::SetupState.TargetBaseDir, c.base);
        EXPECT_EQ(setup::SetupState.TargetFolder, "Crossword Zemble");
        // The steps go from Browse through OK in the chooser, then Next on the destination page
        // and on the folder page, and end the application once the summary has been filled.
        EXPECT_TRUE(RunModal(
            [] { frmDestination->ShowModal(); },
            {[] { frmDestination->btnBrowse->click(); }, [] { frmChooseDir->btnOK->click(); },
             [] { frmDestination->btnNext->click(); }, [] { frmFolder->btnNext->click(); },
             [] { ApplicationTerminate(); }}));
        EXPECT_EQ(setup::SetupState.TargetBaseDir, c.browsedBase);
        // The drive letter is stored apart from the base directory and has to agree with its first
        // character.
        EXPECT_EQ(setup::SetupState.TargetDrive, c.browsedBase[0]);
        const QStringList summary = frmStartCopying->Memo2->toPlainText().split(QLatin1Char('\n'));
        ASSERT_GE(summary.size(), 5);
        // The fifth line of the summary holds the whole target, indented by three spaces, for
        // example "   C:\medium\Crossword Zemble".
        EXPECT_EQ(summary[4], QStringLiteral("   ") + QString::fromLatin1(c.browsedBase) +
                                  QStringLiteral("Crossword Zemble"));
        FreeAllForms();
        // Each round ends in ApplicationTerminate, so the handler that counts terminations is
        // installed again for the next one.
        SetTerminateHandler([this] { ++terminations; });
    }
    // The current directory belongs to the whole process, so later tests would otherwise start in
    // this test's prefix.
    fs::current_path(old);
}

// Guards against two ways a long default path could go wrong: a label in another font than the
// rest of the page, and a path cut off at the label's edge.
TEST_F(DestinationTest, ThePathLabelHasThePageFontAndShowsTheDefaultPathWhole) {
    for (int language : {9, 6, 10, 7}) {
        SCOPED_TRACE(language);
        CreateForms(language);
        // The German edition shows it on the setup type page.
        TfrmDestination* page = language == 7 ? frmSetupType : frmDestination;
        page->show();
        // Lets the events that follow show run first, so fonts and positions are measured as they
        // are on screen.
        QCoreApplication::processEvents();
        const QLabel* label = page->lbProgramFilesDir;
        // The font of the page's other texts, not a narrower face of it.
        EXPECT_EQ(label->font().family(), page->font().family());
        EXPECT_EQ(label->font().pixelSize(), page->font().pixelSize());
        EXPECT_EQ(label->font().stretch(), page->font().stretch());
        EXPECT_EQ(label->font().bold(), page->font().bold());
        EXPECT_TRUE(
            label->text().endsWith(QString::fromLatin1(setup::SetupState.TargetFolder.c_str())));
        // Compares the text's width in pixels with the label's; the next check makes sure that the
        // label did not gain its room by running under Browse.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_LE(label->x() + label->width(), page->btnBrowse->x());
        // With the constructor's sizes, the box ends at 128 + 316 - 1 = 443 and the limit is 452 -
        // 4 = 448.
        EXPECT_LE(page->gbDestination->geometry().right(), page->width() - 4);
        FreeAllForms();
    }
}

// The chooser stores the folder name as it is typed, without waiting for OK, and leaves out
// backslashes at either end.
TEST_F(DestinationTest, TypingChangesTheTargetAtEveryKeystroke) {
    CreateForms(9);
    std::vector<std::string> folders;
    EXPECT_TRUE(RunModal([] { frmDestination->ShowModal(); },
                         {[] { frmDestination->btnBrowse->click(); },
                          [&] {
                              QLineEdit* edit = frmChooseDir->edXWordFolder;
                              // Clearing the field from code counts as a change too, so the target
                              // folder is empty before the first key is pressed.
                              edit->clear();
                              EXPECT_EQ(setup::SetupState.TargetFolder, "");
                              for (char ch : std::string("\\Ab\\")) {
                                  QTest::keyClicks(edit, QString(QLatin1Char(ch)));
                                  folders.push_back(setup::SetupState.TargetFolder);
                              }
                              EXPECT_EQ(frmChooseDir->lbFullPath->text(),
                                        QStringLiteral("C:\\Program Files\\Ab"));
                              frmChooseDir->btnOK->click();
                          },
                          [] {
                              EXPECT_EQ(frmDestination->lbProgramFilesDir->text(),
                                        QStringLiteral("C:\\Program Files\\Ab"));
                              ApplicationTerminate();
                          }}));
    EXPECT_EQ(folders, (std::vector<std::string>{"", "A", "Ab", "Ab"}));
    EXPECT_EQ(setup::SetupState.TargetBaseDir + setup::SetupState.TargetFolder,
              "C:\\Program Files\\Ab");
}

// Since the chooser changes SetupState at once, Cancel has to undo all three parts of the target
// and also set the drive list back.
TEST_F(DestinationTest, CancelRestoresDriveDirectoryAndFolder) {
    const std::string d = MapDrive('d', "disk-d");
    fs::create_directories(d + "/Games");
    CreateForms(9);
    EXPECT_TRUE(RunModal([] { frmDestination->ShowModal(); },
                         {[] { frmDestination->btnBrowse->click(); },
                          [&] {
                              frmChooseDir->DriveComboBox1->setCurrentIndex(DriveIndex('d'));
                              EXPECT_EQ(frmChooseDir->DirectoryListBox1->Directory(), "D:\\");
                              frmChooseDir->DirectoryListBox1->SetDirectory("D:\\Games");
                              frmChooseDir->edXWordFolder->setText(QStringLiteral("Other"));
                              EXPECT_EQ(setup::SetupState.TargetDrive, 'D');
                              // The target's base has a trailing backslash in every case, unlike
                              // the list's own path, so the folder name can be appended directly.
                              EXPECT_EQ(setup::SetupState.TargetBaseDir, "D:\\Games\\");
                              EXPECT_EQ(setup::SetupState.TargetFolder, "Other");
                              // The free space text must follow the drive: it is compared with
                              // what FreeSpaceText gives while D: is the target.
                              EXPECT_EQ(frmChooseDir->Label4->text().toStdString(),
                                        setup::FreeSpaceText());
                              QTest::keyClick(frmChooseDir, Qt::Key_Escape);  // Cancel
                          },
                          [] {
                              // Cancel closes the chooser alone; the destination page must be the
                              // one window left.
                              EXPECT_EQ(VisibleWindows(), "frmDestination");
                              ApplicationTerminate();
                          }}));
    EXPECT_EQ(setup::SetupState.TargetDrive, 'C');
    EXPECT_EQ(setup::SetupState.TargetBaseDir, "C:\\Program Files\\");
    EXPECT_EQ(setup::SetupState.TargetFolder, "Crossword Zemble");
    EXPECT_EQ(frmChooseDir->DriveComboBox1->currentIndex(), DriveIndex('c'));
}

TEST_F(DestinationTest, OkKeepsTheBrowsedTargetAndTheChooserRemembersIt) {
    const std::string d = MapDrive('d', "disk-d");
    fs::create_directories(d + "/Games");
    CreateForms(9);
    EXPECT_TRUE(RunModal([] { frmDestination->ShowModal(); },
                         {[] { frmDestination->btnBrowse->click(); },
                          [] {
                              frmChooseDir->DirectoryListBox1->SetDirectory("D:\\Games");
                              frmChooseDir->btnOK->click();
                          },
                          [] { frmDestination->btnBrowse->click(); },
                          [] {
                              // Opening again re-applies the lists; Cancel now returns to D:.
                              frmChooseDir->DirectoryListBox1->SetDirectory("C:\\");
                              frmChooseDir->btnCancelx->click();
                          },
                          [] { ApplicationTerminate(); }}));
    EXPECT_EQ(setup::SetupState.TargetDrive, 'D');
    EXPECT_EQ(setup::SetupState.TargetBaseDir, "D:\\Games\\");
    EXPECT_EQ(frmChooseDir->DriveComboBox1->currentText(), QStringLiteral("d:"));
}

TEST_F(DestinationTest, AnUnreadableDriveFallsBackToDriveCSilently) {
    // The link points to a folder that is never created, so e: is listed as a drive but its root
    // cannot be read, like a drive without a medium.
    fs::create_symlink(prefix.Scratch() + "/no-medium", platform::PrefixDir() + "/dosdevices/e:");
    CreateForms(9);
    EXPECT_TRUE(RunModal([] { frmDestination->ShowModal(); },
                         {[] { frmDestination->btnBrowse->click(); },
                          [] {
                              ASSERT_TRUE(Activate(frmChooseDir));
                              frmChooseDir->DriveComboBox1->setFocus();
                              frmChooseDir->DriveComboBox1->setCurrentIndex(DriveIndex('e'));
                              EXPECT_EQ(frmChooseDir->DriveComboBox1->currentText(),
                                        QStringLiteral("c:"));
                              // The fallback opens the root of C:, not the C:\Program Files that
                              // was shown before, and OK then stores that root as the base.
                              EXPECT_EQ(frmChooseDir->DirectoryListBox1->Directory(), "C:\\");
                              frmChooseDir->btnOK->click();
                          },
                          [] { ApplicationTerminate(); }}));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(setup::SetupState.TargetBaseDir, "C:\\");
}

// Setup holds paths in Windows-1252, which has no Ω. Such a folder must stay visible under its
// real name, yet choosing it must leave both the list and the target alone.
TEST_F(DestinationTest, AFolderNameWindows1252LacksIsShownAsItIsAndRefused) {
    fs::create_directories(platform::PrefixDir() + "/drive_c/Games/\u03a9mega");
    fs::create_directories(platform::PrefixDir() + "/drive_c/Games/Alpha");
    CreateForms(9);
    TDirectoryListBox* list = frmChooseDir->DirectoryListBox1;
    ASSERT_TRUE(list->SetDirectory("C:\\Games"));
    // A question mark is what the conversion would put in place of Ω, so an entry named ?mega
    // would mean that the converted name was shown.
    EXPECT_TRUE(list->findItems(QStringLiteral("?mega"), Qt::MatchRecursive).isEmpty());
    QTreeWidgetItem* omega =
        list->findItems(QStringLiteral("\u03a9mega"), Qt::MatchRecursive).value(0);
    ASSERT_NE(omega, nullptr);
    const std::string target = setup::SetupState.TargetBaseDir;
    // Neither a double click nor Enter chooses it: a message says why.
    emit list->itemDoubleClicked(omega, 0);
    list->setCurrentItem(omega);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->Directory(), "C:\\Games");
    EXPECT_EQ(setup::SetupState.TargetBaseDir, target);
    // One message for the double click and one for Enter; the first is checked word for word.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].caption, "CROSSWORD");
    EXPECT_EQ(dialogs.shown[0].text,
              "The folder \"\u03a9mega\" cannot be chosen: its name holds characters that Setup "
              "cannot use. Please choose or create another folder.");
    // Alpha in the same directory still opens, so the refusal applies to the one entry and not to
    // the whole list.
    emit list->itemDoubleClicked(list->findItems(QStringLiteral("Alpha"), Qt::MatchRecursive)[0],
                                 0);
    EXPECT_EQ(list->Directory(), "C:\\Games\\Alpha");
}

TEST_F(DestinationTest, DirectoryListOpensAnEntryByDoubleClickOrEnter) {
    fs::create_directories(platform::PrefixDir() + "/drive_c/Games/Words");
    CreateForms(9);
    TDirectoryListBox* list = frmChooseDir->DirectoryListBox1;
    ASSERT_TRUE(list->SetDirectory("C:\\Games"));
    QTreeWidgetItem* words = list->findItems(QStringLiteral("Words"), Qt::MatchRecursive).value(0);
    ASSERT_NE(words, nullptr);
    emit list->itemDoubleClicked(words, 0);
    EXPECT_EQ(list->Directory(), "C:\\Games\\Words");
    // With C:\Games\Words open, the list still begins with the root and the parents, so Enter on
    // the first entry goes up two levels at once.
    list->setCurrentItem(list->findItems(QStringLiteral("C:\\"), Qt::MatchRecursive).value(0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->Directory(), "C:\\");
    // The chooser is ready: the target followed both changes.
    EXPECT_EQ(setup::SetupState.TargetBaseDir, "C:\\");
}

}  // namespace
}  // namespace setuptest
