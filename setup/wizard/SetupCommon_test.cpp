/*
 * Tests the shared setup operations against a recording message box and against registry and
 * version data that the tests write themselves. The fixture installs the recorder and resets the
 * setup record to English before each test, then removes the recorder and any asker afterwards.
 * Tests switch editions by assigning SetupState.SetupLanguage directly, as the Show functions read
 * it on every call. Several tests build their registry state step by step, so the order of their
 * statements matters.
 */
#include "setup/wizard/SetupCommon.h"

#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "platform/testsupport/TempPrefix.h"
#include "setup/wizard/SetupState.h"
#include "shared/ComRegUnit.h"

namespace setup {
namespace {

// Stands in for the real dialogs: it keeps the arguments of the last box, counts the boxes and
// returns a preset answer.
class RecordingDialogs : public platform::Dialogs {
  public:
    std::string caption, text;
    // The starting buttons and icon are values the setup messages do not use, so a check for Ok
    // and None cannot pass before a box was really shown.
    platform::MsgButtons buttons = platform::MsgButtons::OkCancel;
    platform::MsgIcon icon = platform::MsgIcon::Error;
    platform::MsgResult answer = platform::MsgResult::Ok;
    int count = 0;
    platform::MsgResult MessageBox(const std::string& c, const std::string& t,
                                   platform::MsgButtons b, platform::MsgIcon i) override {
        caption = c, text = t, buttons = b, icon = i;
        ++count;
        return answer;
    }
    void Beep() override {}
    void SetScreenCursor(platform::CursorShape) override {}
};

class SetupCommonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetDialogs(&dialogs);
        ResetSetupState(9);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so the global pointer is
        // cleared first. The asker goes too, because a test may install one that refers to its own
        // local variables.
        platform::SetDialogs(nullptr);
        SetYesNoAsker(nullptr);
    }
    testsupport::TempPrefix prefix;
    RecordingDialogs dialogs;
};

TEST_F(SetupCommonTest, MessagesAreOkBoxesWithoutIconInTheEditionsLanguage) {
    struct Case {
        int language;
        const char* noProgramCaption;
        const char* notEnoughCaption;
        const char* notEnoughStart;
    };
    // 9 is the English code itself; 29 has no texts of its own and shows that other codes fall
    // back to English.
    for (const Case& c : {Case{6, "Deriz iz Iviza ", "Deriz iz Iviza ", "Der er ikke nok plads"},
                          Case{7, "VUDIDIDODOZARIV ", "VUDIDIDODOZARIV", "Es gibt nicht"},
                          Case{10, "Crucigramas ", "Crucigramas", "No existe el espacio"},
                          Case{9, "Crossword ", "CROSSWORD", "There is not enough space"},
                          Case{29, "Crossword ", "CROSSWORD", "There is not enough space"}}) {
        SCOPED_TRACE(c.language);
        SetupState.SetupLanguage = c.language;
        ShowNoProgramChosen();
        EXPECT_EQ(dialogs.caption, c.noProgramCaption);
        EXPECT_EQ(dialogs.buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(dialogs.icon, platform::MsgIcon::None);
        ShowNotEnoughSpace();
        EXPECT_EQ(dialogs.caption, c.notEnoughCaption);
        // rfind with start position 0 can match at the very beginning only, so this is a test for
        // a prefix.
        EXPECT_EQ(dialogs.text.rfind(c.notEnoughStart, 0), 0u) << dialogs.text;
    }
    SetupState.SetupLanguage = 6;
    ShowNotEnoughSpace();
    // The blank line and the letter æ must reach the box unchanged.
    EXPECT_NE(dialogs.text.find("programmer.\n\nVælg derfor"), std::string::npos);
}

TEST_F(SetupCommonTest, CopyErrorNamesBothPathsWholeExceptInGerman) {
    // The path is Windows-1252, with é as the one byte E9; the dot after it ends the hex escape.
    // The 300 letters show that a long path is not shortened.
    const std::string longSource = "D:\\" + std::string(300, 'x') + "\\Caf\xE9.dic";  // é
    const std::string target = "C:\\Program Files\\Crossword Zemble\\Caf\xE9.dic";
    ShowCopyError(longSource, target);
    EXPECT_EQ(dialogs.caption, "Warning");
    EXPECT_EQ(dialogs.text,
              "Setup has to stop. Unfortunately it is not possible to copy from D:\\" +
                  std::string(300, 'x') +
                  "\\Café.dic to C:\\Program Files\\Crossword Zemble\\Café.dic.");
    SetupState.SetupLanguage = 10;
    ShowCopyError("a", "b");
    EXPECT_EQ(dialogs.caption, "Alerta");
    EXPECT_EQ(dialogs.text,
              "El programa de instalación ha sido interrumpido. Es imposible copiar de a para b.");
    SetupState.SetupLanguage = 7;
    ShowCopyError("a", "b");
    EXPECT_EQ(dialogs.caption, "Warnung");
    // The paths are the single letters a and b, so a German text that named the source would
    // contain " a ".
    EXPECT_EQ(dialogs.text.find(" a "), std::string::npos);
    SetupState.SetupLanguage = 6;
    ShowCopyError("a", "b");
    EXPECT_EQ(dialogs.text,
              "Installationen må desværre afbrydes, da det ikke er muligt at kopiere fra a til b.");
}

// Both answers of the box are tried before an asker is installed, since from then on the box is
// bypassed.
TEST_F(SetupCommonTest, AskYesNoUsesTheInstalledAskerElseAYesNoBox) {
    dialogs.answer = platform::MsgResult::Yes;
    EXPECT_EQ(AskYesNo("Overwrite?"), 6);
    EXPECT_EQ(dialogs.buttons, platform::MsgButtons::YesNo);
    dialogs.answer = platform::MsgResult::No;
    EXPECT_EQ(AskYesNo("Overwrite?"), 7);

    std::string asked;
    SetYesNoAsker([&](const std::string& q) {
        asked = q;
        return 6;
    });
    // The count is taken after the two boxes above; finding it unchanged proves that the asker
    // replaced the box and did not merely come before it.
    const int before = dialogs.count;
    EXPECT_EQ(AskYesNo("Question two"), 6);
    EXPECT_EQ(asked, "Question two");
    EXPECT_EQ(dialogs.count, before);
}

TEST_F(SetupCommonTest, SourceDirIsTheProgramsFolderWithItsBackslash) {
    EXPECT_EQ(FolderOfProgram("D:\\Setup.exe"), "D:\\");
    EXPECT_EQ(FolderOfProgram("D:\\Disk 1\\setup-de"), "D:\\Disk 1\\");
    EXPECT_EQ(FolderOfProgram("setup"), "");
    // The path of the running test program differs between machines, so only the form of the
    // result is checked: not empty, with a backslash at the end.
    const std::string dir = SetupSourceDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');
}

TEST_F(SetupCommonTest, DefaultDictionaryByEdition) {
    for (auto [language, number] : {std::pair{6, 3}, {7, 1}, {10, 5}, {9, 4}, {29, 4}}) {
        SetupState.SetupLanguage = language;
        EXPECT_EQ(WriteDefaultDictionary(), number);
        // The entry is read back because the returned number alone does not prove a write:
        // WriteDefaultDictionary returns it even when writing fails.
        EXPECT_EQ(shared::ReadProductInteger("Tarvix", "Dictionary", "DictionaryNo",
                                             shared::kSetupNotFound),
                  number);
    }
}

// Creates the key where needed and sets one value; an empty name means the key's default value. A
// failed ASSERT_TRUE leaves this helper but not the test that called it.
void PutString(platform::RootKey root, const std::string& key, const char* name,
               const char* value) {
    platform::TRegistry reg(root);
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(name, value);
}

TEST_F(SetupCommonTest, DcomEnabledWhenTheValueStartsWithY) {
    struct Case {
        const char* value;  // nullptr: value missing
        bool enabled;
    };
    // The rows share one registry value, so the nullptr row has to delete what the row before it
    // wrote. " no y" shows that a later y does not count.
    for (const Case& c :
         {Case{"Y", true}, Case{"y", true}, Case{"  yes ", true}, Case{"N", false}, Case{"", false},
          Case{"   ", false}, Case{" no y", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        platform::TRegistry reg(platform::RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Microsoft\\OLE", true));
        if (c.value)
            reg.WriteString("EnableDCOM", c.value);
        else
            reg.DeleteValue("EnableDCOM");
        EXPECT_EQ(DcomEnabled(), c.enabled);
    }
    // A value of the wrong type cannot be read as a string.
    platform::TRegistry reg(platform::RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Microsoft\\OLE", true));
    reg.WriteInteger("EnableDCOM", 1);
    EXPECT_FALSE(DcomEnabled());
    reg.CloseKey();
    // With the whole key gone the walk stops at OLE, a different way to false than the missing
    // value in the table.
    ASSERT_TRUE(reg.DeleteKey("SOFTWARE\\Microsoft\\OLE"));
    EXPECT_FALSE(DcomEnabled());
}

// The chain from extension to command grows by one link at a time, and the result must stay false
// until the last link is filled. Each step relies on the keys left by those before it.
TEST_F(SetupCommonTest, AssociationsNeedATypeWithANonEmptyOpenCommand) {
    using platform::RootKey;
    platform::TRegistry reg(RootKey::ClassesRoot);
    // The results are ignored, as the keys may not exist yet.
    reg.DeleteKey(".htm");
    reg.DeleteKey(".chm");
    EXPECT_FALSE(HtmAssociated());
    PutString(RootKey::ClassesRoot, ".htm", "", "");
    EXPECT_FALSE(HtmAssociated());  // no type named
    PutString(RootKey::ClassesRoot, ".htm", "", "webpage");
    EXPECT_FALSE(HtmAssociated());  // the type has no key
    // This creates SHELL\OPEN with a value of its own, which must not be mistaken for the command
    // one level below.
    PutString(RootKey::ClassesRoot, "webpage\\shell\\open", "", "x");
    EXPECT_FALSE(HtmAssociated());  // no COMMAND key
    PutString(RootKey::ClassesRoot, "webpage\\shell\\open\\command", "", "");
    EXPECT_FALSE(HtmAssociated());  // empty command
    PutString(RootKey::ClassesRoot, "webpage\\shell\\open\\command", "", "viewer \"%1\"");
    EXPECT_TRUE(HtmAssociated());
    EXPECT_FALSE(ChmAssociated());
    // The type already has its command from the .htm steps, so naming it is all that .chm needs.
    PutString(RootKey::ClassesRoot, ".chm", "", "webpage");
    EXPECT_TRUE(ChmAssociated());
}

TEST_F(SetupCommonTest, IsWindows95OnlyForTheNinetyFiveRelease) {
    struct Case {
        platform::OsVersion version;
        bool win95;
    };
    // The version fields are platform, major and minor. The second and third rows fail on the
    // minor number alone, {2, 4, 0} on the platform alone.
    for (const Case& c : {Case{{1, 4, 0}, true}, Case{{1, 4, 10}, false}, Case{{1, 4, 90}, false},
                          Case{{2, 4, 0}, false}, Case{{2, 5, 1}, false}}) {
        ASSERT_TRUE(platform::SetVersionRecord(c.version).Ok());
        EXPECT_EQ(IsWindows95(), c.win95)
            << c.version.platformId << " " << c.version.major << "." << c.version.minor;
    }
    // An unreadable version record must give false and let no exception out.
    testsupport::WriteHostFile(prefix.Path() + "/version", "garbage");
    EXPECT_FALSE(IsWindows95());
}

}  // namespace
}  // namespace setup
