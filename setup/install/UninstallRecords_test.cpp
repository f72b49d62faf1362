/*
 * Checks the records and the installation list by writing them through the public functions and
 * reading them back from a temporary prefix. The first test makes two runs into one folder and
 * parses the joined text; the others cover a refused target and the order of the list.
 */
#include "setup/install/UninstallRecords.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Prefix.h"
#include "platform/testsupport/TempPrefix.h"

namespace fs = std::filesystem;
using namespace setup;

namespace {

TEST(UninstallRecordsTest, WrittenRecordsReadBackBlockByBlock) {
    testsupport::TempPrefix prefix;
    // The folder name holds a "%" and a tab, the two characters that would break a record line if
    // written raw.
    const std::string dir = "C:\\Program Files\\Cross%word\tZ\\";
    fs::create_directories(prefix.Path() + "/drive_c/Program Files/Cross%word\tZ");
    ValueRecord language;
    language.key = "SOFTWARE\\CrossWord Zemble\\Tarvix\\Language";
    language.name = "MainLanguage";
    language.integer = true;
    language.number = 10;
    ValueRecord path;
    path.key = "SOFTWARE\\CrossWord Zemble\\Tarvix\\InstallDir";
    path.name = "Path";
    // The data ends in CR LF; unescaped, it would end the line early and leave a blank one behind.
    path.text = "D:\\50% off\r\n";
    {
        RecordsWriter w;
        ASSERT_TRUE(w.Open(dir + "UnInst.rec", 10, dir));
        w.Group("C:\\Start\\Crucigrama\\");
        w.Link("C:\\Start\\Crucigrama\\Revodazo.lnk", "crossword-zemble-0123456789abcdef.desktop");
        w.Value(language);
        w.Value(path);
        w.Declined(dir + "Dic\\a.dic");
        EXPECT_FALSE(w.Failed());
    }
    // A second installation into the folder: the English edition, another group,
    // another language; the user kept nothing this time.
    language.number = 9;
    {
        RecordsWriter w;
        ASSERT_TRUE(w.Open(dir + "UnInst.rec", 9, dir));
        w.Group("C:\\Start\\Crossword\\");
        // Differs from the first run's group in case only, so the merged list must keep two
        // groups, with the first spelling.
        w.Group("c:\\start\\crucigrama\\");
        w.Entry("crossword-zemble-fedcba9876543210.desktop");
        w.Value(language);
    }
    const std::string text = testsupport::ReadHostFile(
        prefix.Path() + "/drive_c/Program Files/Cross%word\tZ/UnInst.rec");
    // Looks at the raw text: a round trip alone would also pass if neither side escaped anything.
    EXPECT_NE(text.find("Folder\tC:\\Program Files\\Cross%25word%09Z\\\r\n"), std::string::npos)
        << text;
    // Two lines the parser must count and skip: one of no known kind, and a well-formed Value
    // whose root is neither HKLM nor HKCR.
    const InstallationRecords r =
        ParseRecords(text + "Junk line\r\nValue\tHKCU\tx\ty\tREG_SZ\tz\r\n");
    EXPECT_EQ(r.blocks, 2);
    EXPECT_EQ(r.edition, 9);
    EXPECT_EQ(r.folder, dir);
    EXPECT_EQ(r.groups,
              (std::vector<std::string>{"C:\\Start\\Crucigrama\\", "C:\\Start\\Crossword\\"}));
    ASSERT_EQ(r.links.size(), 1u);
    EXPECT_EQ(r.links[0].entry, "crossword-zemble-0123456789abcdef.desktop");
    EXPECT_EQ(r.entries, std::vector<std::string>{"crossword-zemble-fedcba9876543210.desktop"});
    // Three values were written, but MainLanguage twice: the second write replaces the number 10
    // with 9 and keeps the first place.
    ASSERT_EQ(r.values.size(), 2u);
    EXPECT_TRUE(r.values[0].integer);
    EXPECT_EQ(r.values[0].number, 9) << "the last write of a value counts";
    EXPECT_EQ(r.values[1].text, "D:\\50% off\r\n");
    EXPECT_TRUE(r.declined.empty()) << "only the last block's";
    EXPECT_EQ(r.unknownLines, 2u);
}

// The link points at an existing file, so following it would succeed and show up as changed
// contents.
TEST(UninstallRecordsTest, RecordsAreNeverWrittenThroughALink) {
    testsupport::TempPrefix prefix;
    const std::string c = prefix.Path() + "/drive_c";
    testsupport::WriteHostFile(c + "/victim.txt", "keep");
    fs::create_directories(c + "/t");
    fs::create_symlink(c + "/victim.txt", c + "/t/UnInst.rec");
    RecordsWriter w;
    EXPECT_FALSE(w.Open("C:\\t\\UnInst.rec", 9, "C:\\t\\"));
    // The writer never opened, so this record is dropped; Failed must still report the loss.
    w.Group("C:\\x\\");
    EXPECT_TRUE(w.Failed());
    EXPECT_EQ(testsupport::ReadHostFile(c + "/victim.txt"), "keep");
}

TEST(UninstallRecordsTest, TheListKeepsEachFolderAtItsLastInstallation) {
    testsupport::TempPrefix prefix;
    // No file exists yet, which must read as an empty list and not as nullopt.
    EXPECT_EQ(ReadInstallationList(), std::vector<std::string>{});
    ASSERT_TRUE(AddToInstallationList("C:\\A\\"));
    ASSERT_TRUE(AddToInstallationList("C:\\B"));
    // The same folder as the first, in other case: it moves behind B and takes the new spelling.
    ASSERT_TRUE(AddToInstallationList("c:\\a\\"));
    EXPECT_EQ(ReadInstallationList(), (std::vector<std::string>{"C:\\B\\", "c:\\a\\"}));
    ASSERT_TRUE(AddToInstallationList("C:\\C\\"));
    // Takes off two folders in one call, one by name in another case and one through gone, leaving
    // B.
    ASSERT_TRUE(RemoveFromInstallationList("C:\\A\\", {"C:\\C\\"}));
    EXPECT_EQ(ReadInstallationList(), (std::vector<std::string>{"C:\\B\\"}));
    // Removing the last folder deletes the file instead of leaving it with no lines.
    ASSERT_TRUE(RemoveFromInstallationList("C:\\B\\"));
    EXPECT_FALSE(fs::exists(InstallationListFile())) << "an empty list goes";
}

}  // namespace
