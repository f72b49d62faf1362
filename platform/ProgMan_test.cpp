/*
 * Checks the request parser by tables of good and bad texts, then group creation and removal
 * against the folders and menu files that result. The fixture finds the Programs folder through
 * the same registry key the code under test reads. Folders are looked for below the prefix and
 * menu files below the XDG configuration folder, so a refused request has to leave both unchanged.
 */
#include "platform/ProgMan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DesktopEntry.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/testsupport/TempPrefix.h"
#include "platform/testsupport/TempXdg.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

using Args = std::vector<std::string>;

// The good cases fix the finer rules: blanks around an unquoted argument are dropped, quoted text
// keeps brackets and commas, and a missing list equals an empty one. The bad cases include a valid
// command followed by junk, which must fail as a whole.
TEST(DdeCommands, QuotedArgumentsKeepCommasAndParentheses) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, Args>> commands;
    };
    const Case cases[] = {
        {"[CreateGroup(\"Zemble (2003), Deluxe\")]\r\n",
         {{"CreateGroup", {"Zemble (2003), Deluxe"}}}},
        {"[CreateGroup(Plain Name )]", {{"CreateGroup", {"Plain Name"}}}},
        {" [ShowGroup(\"G\", 1)] [CreateGroup(\"[x]\")]",
         {{"ShowGroup", {"G", "1"}}, {"CreateGroup", {"[x]"}}}},
        {"[ExitProgman()]", {{"ExitProgman", {}}}},
        {"[Reload]", {{"Reload", {}}}},
        {"[CreateGroup(\"\")]", {{"CreateGroup", {""}}}},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseDdeCommands(c.text);
        ASSERT_TRUE(parsed) << c.text;
        // An ASSERT, because the loop below indexes the expected commands by the parsed size.
        ASSERT_EQ(parsed->size(), c.commands.size()) << c.text;
        for (size_t i = 0; i < parsed->size(); ++i) {
            EXPECT_EQ((*parsed)[i].name, c.commands[i].first) << c.text;
            EXPECT_EQ((*parsed)[i].args, c.commands[i].second) << c.text;
        }
    }
    for (const char* bad :
         {"", "\r\n", "CreateGroup(\"x\")", "[CreateGroup(\"x)]", "[CreateGroup(a(b))]", "[]",
          "[CreateGroup(\"x\")", "[CreateGroup(\"x\" y)]", "[A(x)]junk"})
        EXPECT_FALSE(ParseDdeCommands(bad)) << bad;
}

class ProgManTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FC = PrefixDir() + "/drive_c";
        TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
        // Without this key the paths below would mean nothing, so the test stops here.
        ASSERT_TRUE(reg.OpenKeyReadOnly(
            "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"));
        FPrograms = reg.ReadString("Programs");
        FProgramsHost = *WindowsToHost(FPrograms);
    }
    testsupport::TempPrefix FTemp;
    testsupport::TempXdg FXdg;
    std::string FC, FPrograms, FProgramsHost;
};

TEST_F(ProgManTest, CreateGroupMakesFolderAndSubmenuGatheringItsEntries) {
    TDdeClientConv dde;
    // An empty topic is enough for ProgMan to answer, and the request ends with a line break that
    // the parser must skip.
    dde.SetLink("ProgMan", "");
    ASSERT_TRUE(dde.OpenLink());
    ASSERT_TRUE(dde.ExecuteMacro("[CreateGroup(\"Zemble (2003), Deluxe\")]\r\n", false));

    const std::string group = FProgramsHost + "/Zemble (2003), Deluxe";
    EXPECT_TRUE(fs::is_directory(group));
    const std::string menu = testsupport::ReadHostFile(GroupMenuFile(group));
    // rfind with position 0 tests for a prefix: it can match only at the start.
    EXPECT_EQ(GroupMenuFile(group).rfind(FXdg.ConfigHome() + "/menus/applications-merged/", 0), 0u);
    EXPECT_NE(menu.find("<Name>Zemble (2003), Deluxe</Name>"), std::string::npos) << menu;
    // The category is the link between menu and shortcut: the submenu asks for it here, and the
    // entry written below must carry the same one.
    EXPECT_NE(menu.find("<Category>" + GroupCategory(group) + "</Category>"), std::string::npos);
    const std::string directory = testsupport::ReadHostFile(GroupDirectoryFile(group));
    EXPECT_NE(directory.find("\nName=Zemble (2003), Deluxe\n"), std::string::npos) << directory;

    // A shortcut in the group's folder lands in that submenu.
    ASSERT_TRUE(WriteShortcutEntry(FPrograms + "\\Zemble (2003), Deluxe\\Tarvix.lnk",
                                   "C:\\Tarvix\\tarvix.exe", "Find words", "C:\\Tarvix\\")
                    .Ok());
    const std::string entry = testsupport::ReadHostFile(ShortcutEntryFile(group + "/Tarvix.lnk"));
    EXPECT_NE(entry.find("Categories=" + GroupCategory(group) + ";"), std::string::npos);

    // An empty result skips this check, so the test also passes where the validator is not
    // installed.
    const std::string validate = testsupport::FindProgram("desktop-file-validate");
    if (!validate.empty()) {
        const auto run = testsupport::RunProgram({validate, GroupDirectoryFile(group)});
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
}

TEST_F(ProgManTest, NestedGroupsShareOuterLevelsUntilTheLastOneGoes) {
    // Two commands in one request, both below Zemble, so the outer level's directory entry serves
    // two menus.
    ASSERT_TRUE(ProgManExecute("[CreateGroup(\"Zemble\\A & B\")][CreateGroup(\"Zemble\\C\")]"));
    const std::string outer = FProgramsHost + "/Zemble";
    const std::string menuA = testsupport::ReadHostFile(GroupMenuFile(outer + "/A & B"));
    // The menu file is XML, so the ampersand in the group name must be escaped.
    EXPECT_NE(menuA.find("<Name>A &amp; B</Name>"), std::string::npos) << menuA;
    EXPECT_TRUE(fs::exists(GroupDirectoryFile(outer)));

    // Removing A & B takes its own two files but must keep the entry of Zemble, which C still
    // needs. Only the removal of C, the last group, clears the outer entry as well.
    RemoveGroupMenu(outer + "/A & B");
    EXPECT_FALSE(fs::exists(GroupMenuFile(outer + "/A & B")));
    EXPECT_FALSE(fs::exists(GroupDirectoryFile(outer + "/A & B")));
    EXPECT_TRUE(fs::exists(GroupDirectoryFile(outer))) << "still named by group C";
    RemoveGroupMenu(outer + "/C");
    EXPECT_FALSE(fs::exists(GroupDirectoryFile(outer)));
    EXPECT_TRUE(testsupport::ListTree(FXdg.Root() + "/config/menus/applications-merged").empty());
}

TEST_F(ProgManTest, RequestsThatWouldLeaveTheProgramsFolderOrAreUnknownAreRefused) {
    // A snapshot of the whole drive shows partial work too. For a\..\..\b even the harmless first
    // folder "a" must not appear, which holds because all components are checked before any folder
    // is made.
    const auto before = testsupport::ListTree(FC);
    for (const char* bad : {"[CreateGroup(\"..\\Escape\")]", "[CreateGroup(\"C:\\Windows\")]",
                            "[CreateGroup(\"\\Root\")]", "[CreateGroup(\"\")]",
                            "[CreateGroup(\"a\\..\\..\\b\")]", "[CreateGroup(\"a/b\")]",
                            "[DeleteGroup(\"Zemble\")]", "[CreateGroup()]", "not a request"})
        EXPECT_FALSE(ProgManExecute(bad)) << bad;
    EXPECT_EQ(testsupport::ListTree(FC), before);
    EXPECT_TRUE(testsupport::ListTree(FXdg.ConfigHome()).empty());

    TDdeClientConv other;
    other.SetLink("Excel", "");
    EXPECT_FALSE(other.OpenLink());
    // The command itself is well formed; it is refused only because OpenLink failed and the link
    // is closed.
    EXPECT_FALSE(other.ExecuteMacro("[CreateGroup(\"X\")]", false));
    EXPECT_FALSE(fs::exists(FProgramsHost + "/X"));
}

}  // namespace
