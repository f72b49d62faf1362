/*
 * Checks the directory rows built for a chosen path against a real folder tree on disk. Each test
 * makes a temporary prefix, creates host folders under its drive_c, asks for rows with a Windows
 * path, and compares name, nesting, open state and path. The prefix has to exist before the first
 * call, since paths and drives are resolved through it. Names on disk are UTF-8 while paths handed
 * out are Windows-1252, so the tests look at both forms.
 */
#include "setup/wizard/DirectoryTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Prefix.h"
#include "platform/testsupport/TempPrefix.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

// Flattens rows into strings so that one comparison covers level, open state and order: an open
// "GAMES" at level 1 becomes ">+GAMES", a closed "Alpha" at level 2 becomes ">>Alpha".
std::vector<std::string> Names(const std::vector<DirectoryItem>& items) {
    std::vector<std::string> out;
    for (const DirectoryItem& i : items)
        out.push_back(std::string(static_cast<size_t>(i.level), '>') + (i.open ? "+" : "") +
                      i.name);
    return out;
}

TEST(DirectoryTree, ParentsThenSortedSubdirectoriesWithoutFilesOrHiddenOnes) {
    testsupport::TempPrefix prefix;
    const std::string c = platform::PrefixDir() + "/drive_c";
    // Created out of order and in mixed case: byte order would also put Alpha first, but zeta is
    // made first and must end up last.
    for (const char* d : {"Games/zeta", "Games/Alpha", "Games/beta", "Games/.cache", "Other"})
        fs::create_directories(c + "/" + d);
    testsupport::WriteHostFile(c + "/Games/readme.txt", "x");

    // The path differs in case from the folder on disk and ends in a backslash. The lookup still
    // finds Games, yet the rows keep the caller's spelling, "c:\" and "GAMES".
    auto items = DirectoryItems("c:\\GAMES\\");
    ASSERT_TRUE(items);
    EXPECT_EQ(Names(*items),
              (std::vector<std::string>{"+c:\\", ">+GAMES", ">>Alpha", ">>beta", ">>zeta"}));
    EXPECT_EQ((*items)[1].path, "c:\\GAMES");
    // A child's path is its parent's path plus one backslash and its own name, so the typed
    // "GAMES" carries over into it.
    EXPECT_EQ((*items)[2].path, "c:\\GAMES\\Alpha");

    // For a root only the drive row is open; its folders follow closed at level 1.
    items = DirectoryItems("C:\\");
    ASSERT_TRUE(items);
    EXPECT_EQ(Names(*items), (std::vector<std::string>{"+C:\\", ">Games", ">Other"}));
}

TEST(DirectoryTree, AMissingDirectoryOnAReadableDriveIsShownAsAPath) {
    testsupport::TempPrefix prefix;
    // Neither folder exists, so the rows come from the parts of the path itself, each one open.
    auto items = DirectoryItems("C:\\Program Files\\New");
    ASSERT_TRUE(items);
    EXPECT_EQ(Names(*items), (std::vector<std::string>{"+C:\\", ">+Program Files", ">>+New"}));
}

TEST(DirectoryTree, UnmappedOrUnreadableDrivesGiveNothing) {
    testsupport::TempPrefix prefix;
    EXPECT_FALSE(DirectoryItems("Q:\\"));
    EXPECT_FALSE(DirectoryItems("\\\\server\\share"));
    EXPECT_FALSE(DirectoryItems(""));
    // A drive whose medium is missing: the link points nowhere.
    const std::string dosdevices = platform::PrefixDir() + "/dosdevices";
    // symlink succeeds although its target does not exist, so the letter e: is mapped while
    // nothing behind it can be read.
    ASSERT_EQ(symlink((prefix.Scratch() + "/no-cd").c_str(), (dosdevices + "/e:").c_str()), 0);
    EXPECT_FALSE(DriveReadable('E'));
    EXPECT_FALSE(DirectoryItems("E:\\"));
    EXPECT_TRUE(DriveReadable('c'));
    const std::vector<char> drives = DriveLetters();
    // A mapped letter is listed, in lower case, even when its drive is unreadable: e is among them
    // although DirectoryItems refuses it.
    EXPECT_NE(std::find(drives.begin(), drives.end(), 'c'), drives.end());
    EXPECT_NE(std::find(drives.begin(), drives.end(), 'e'), drives.end());
}

TEST(DirectoryTree, NamesWindows1252LacksAreShownAsTheyAreAndCannotBeChosen) {
    struct Case {
        const char* name;  // UTF-8, as on disk
        bool usable;
    };
    // Refused are letters without a Windows-1252 code, characters Windows reserves in names,
    // control characters, bytes that are not valid UTF-8, and the empty name. The euro sign passes
    // because Windows-1252 has it.
    for (const Case& c :
         {Case{"Program Files", true}, Case{"Z\u00fcrich", true}, Case{"\u20acuro", true},
          Case{"\u03a9mega", false}, Case{"\u4e2d\u6587", false}, Case{"a?b", false},
          Case{"a\\b", false}, Case{"x:y", false}, Case{"tab\there", false},
          Case{"\xff\xfe", false}, Case{"", false}}) {
        EXPECT_EQ(UsableFolderName(c.name), c.usable) << c.name;
    }

    testsupport::TempPrefix prefix;
    const std::string c = platform::PrefixDir() + "/drive_c";
    for (const char* d : {"Games/\u03a9mega", "Games/Z\u00fcrich"})
        fs::create_directories(c + "/" + d);
    const auto items = DirectoryItems("C:\\Games");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 4u);
    // Rows 0 and 1 are the drive and Games, so the children start at 2. The omega folder comes
    // ahead of Zürich, although its UTF-8 bytes would sort after a Z.
    const DirectoryItem& omega = (*items)[2];
    EXPECT_EQ(omega.display, "\u03a9mega");
    EXPECT_FALSE(omega.usable);
    const DirectoryItem& zurich = (*items)[3];
    EXPECT_EQ(zurich.display, "Z\u00fcrich");
    // The path holds ü as the single byte FC, while display above keeps the two UTF-8 bytes.
    EXPECT_EQ(zurich.path, "C:\\Games\\Z\xFCrich");  // Windows-1252
    EXPECT_TRUE(zurich.usable);
    EXPECT_EQ((*items)[1].display, "Games");
}

TEST(DirectoryTree, NormalizedDirectoriesKeepTheRootBackslashOnly) {
    testsupport::TempPrefix prefix;
    EXPECT_EQ(NormalizeDirectory("C:\\Program Files\\"), "C:\\Program Files");
    EXPECT_EQ(NormalizeDirectory("C:\\"), "C:\\");
    // ".." removes "a", and the doubled backslash at the end goes as a whole.
    EXPECT_EQ(NormalizeDirectory("C:\\a\\..\\b\\\\"), "C:\\b");
    // An unmapped drive gives an empty string, which callers can tell from any directory.
    EXPECT_EQ(NormalizeDirectory("Q:\\x"), "");
}

}  // namespace
}  // namespace setup
