/*
 * Checks translation between Windows and host paths against real folders and symbolic links, then
 * the string functions on their own. The fixture gets its prefix from PrefixDir(), which makes c:
 * and z:, and puts one mixed-case file under drive_c; the tests add folders and drive links and
 * compare whole result strings. Relative paths depend on the process's current directory, so the
 * tests that need one change it through a scope guard that puts it back. The last two tests are
 * tables of literals and run without the fixture.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Prefix.h"
#include "platform/Text.h"
#include "platform/testsupport/TempPrefix.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Changes the host's current directory for one scope.
class ScopedCwd {
  public:
    // FOld is read in the initialiser list, before the body moves away. Two guards in one scope
    // unwind in reverse, so the directory that was current before both is restored last.
    explicit ScopedCwd(const std::string& dir) : FOld(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCwd() { fs::current_path(FOld); }

  private:
    fs::path FOld;
};

class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Asking for the prefix is what creates drive_c and the c: and z: links, so this comes
        // before anything is written there.
        FDriveC = PrefixDir() + "/drive_c";
        fs::create_directories(FDriveC + "/Program Files/Tarvix");
        testsupport::WriteHostFile(FDriveC + "/Program Files/Tarvix/Data.CFF", "x");
    }
    // Translations give a drive's target with its links resolved, so expected paths are resolved
    // too, in case the scratch folder itself lies behind a link. fs::canonical throws for a
    // missing path: call this while the folder still exists.
    std::string Canonical(const std::string& host) { return fs::canonical(host).string(); }

    // Destroyed after the test body, so a ScopedCwd there has left the temporary tree by then.
    testsupport::TempPrefix FTemp;
    std::string FDriveC;
};

}  // namespace

TEST_F(PathsTest, ComponentsMatchCaseInsensitivelyAndMissingOnesKeepTheirSpelling) {
    const std::string c = FDriveC;
    EXPECT_EQ(WindowsToHost("c:\\PROGRAM FILES\\tarvix\\data.cff"),
              c + "/Program Files/Tarvix/Data.CFF");
    EXPECT_EQ(WindowsToHost("C:/program files//Tarvix/"), c + "/Program Files/Tarvix");
    // "Program files" takes the spelling on disk; NewDir and what follows do not exist and stay as
    // written.
    EXPECT_EQ(WindowsToHost("C:\\Program files\\NewDir\\Sub\\File.txt"),
              c + "/Program Files/NewDir/Sub/File.txt");
    // The first ".." cancels "a", which does not exist; the second is already at the root and
    // stays there.
    EXPECT_EQ(WindowsToHost("C:\\a\\..\\..\\Program Files\\.\\TARVIX"),
              c + "/Program Files/Tarvix");
    EXPECT_EQ(WindowsToHost("C:\\"), c);
    EXPECT_EQ(WindowsToHost("Z:\\"), "/");

    // Names are Windows-1252 in the logic and UTF-8 on disk.
    fs::create_directory(c + "/Ærø");
    // Case folding has to reach beyond ASCII: æ finds Æ and Ø finds ø, while the missing "ny" is
    // kept.
    EXPECT_EQ(WindowsToHost(Utf8ToAnsi("C:\\ærØ\\ny")), c + "/Ærø/ny");

    // Two spellings on a case-sensitive disk: the exact one wins, else the first.
    fs::create_directory(c + "/Bmps");
    fs::create_directory(c + "/BMPS");
    EXPECT_EQ(WindowsToHost("C:\\Bmps"), c + "/Bmps");
    EXPECT_EQ(WindowsToHost("C:\\BMPS"), c + "/BMPS");
    // Neither folder matches exactly. BMPS is expected although it was created second, because it
    // sorts first by byte value ('M' is 0x4D, 'm' is 0x6D).
    EXPECT_EQ(WindowsToHost("C:\\bmps"), c + "/BMPS");
}

TEST_F(PathsTest, UncPathsAndUnmappedDrivesHaveNoHostPath) {
    for (const char* path : {"\\\\server\\share\\file.txt", "//server/share", "\\\\?\\C:\\x",
                             "Q:\\Tarvix", "q:", "", "1:\\x", "C:\\a\\b|c", "C:\\what?"}) {
        EXPECT_EQ(WindowsToHost(path), std::nullopt) << path;
    }
    EXPECT_EQ(DriveHostRoot('Q'), std::nullopt);
    EXPECT_EQ(MappedDrives(), (std::vector<char>{'C', 'Z'}));
}

TEST_F(PathsTest, UserDrivesAreSymlinksInDosdevices) {
    const std::string cd = FTemp.Scratch() + "/cdrom";
    fs::create_directories(cd + "/Setup");
    fs::create_directory_symlink(cd, PrefixDir() + "/dosdevices/d:");
    // One link is lower case and one upper case; both must be found whichever case the path uses,
    // and both are listed in upper case.
    fs::create_directory_symlink(FTemp.Scratch(), PrefixDir() + "/dosdevices/E:");
    EXPECT_EQ(WindowsToHost("d:\\SETUP\\x.exe"), Canonical(cd) + "/Setup/x.exe");
    EXPECT_EQ(WindowsToHost("e:\\cdrom"), Canonical(cd));
    EXPECT_EQ(MappedDrives(), (std::vector<char>{'C', 'D', 'E', 'Z'}));
    // The longest target that holds a path names it.
    EXPECT_EQ(HostToWindows(cd + "/Setup/x.exe"), "D:\\Setup\\x.exe");
    // D: ends at cdrom and does not hold this path, so E: wins over Z:, whose target "/" is
    // shorter.
    EXPECT_EQ(HostToWindows(FTemp.Scratch() + "/other"), "E:\\other");
}

TEST_F(PathsTest, ADriveOrPrefixThatGoesAwayIsLookedAtAgain) {
    // Translations keep what they learnt of a drive and its prefix; a target or
    // a prefix removed since must not leave them pointing at what is gone.
    const std::string cd = FTemp.Scratch() + "/medium";
    fs::create_directories(cd + "/Setup");
    const std::string link = PrefixDir() + "/dosdevices/d:";
    fs::create_directory_symlink(cd, link);
    // An ASSERT, because the checks after the removal prove nothing about stale answers unless D:
    // was translated successfully once.
    ASSERT_EQ(WindowsToHost("D:\\Setup\\x.exe"), Canonical(cd) + "/Setup/x.exe");
    fs::remove_all(cd);
    // The link still exists but dangles, so there is no target to resolve and the path runs
    // through the link itself.
    EXPECT_EQ(WindowsToHost("D:\\Setup\\x.exe"), link + "/Setup/x.exe");
    EXPECT_EQ(WindowsToHost("D:\\"), link);

    fs::remove_all(FTemp.Path());
    // Program Files went with the old prefix, so nothing on disk supplies its spelling; the input
    // is already written as expected.
    EXPECT_EQ(WindowsToHost("C:\\Program Files"), FDriveC + "/Program Files");
    EXPECT_TRUE(fs::is_directory(FDriveC));  // made again
    // Only c: and z: are put back when a prefix is made again; the d: link was lost with
    // dosdevices.
    EXPECT_EQ(DriveHostRoot('D'), std::nullopt);
}

TEST_F(PathsTest, HostToWindowsRoundTrips) {
    const std::string c = FDriveC;
    fs::create_directory(c + "/Ærø");
    // HostToWindows resolves links, so the round trip gives back the same string only when it
    // starts from a resolved path.
    const std::string scratch = Canonical(FTemp.Scratch());
    const struct {
        std::string host;
        std::string win;
    } cases[] = {
        {c + "/Program Files/Tarvix/Data.CFF", "C:\\Program Files\\Tarvix\\Data.CFF"},
        {c, "C:\\"},
        {c + "/Ærø/not yet", Utf8ToAnsi("C:\\Ærø\\not yet")},
        {"/", "Z:\\"},
        {scratch + "/x", "Z:" +
                             [&] {
                                 // Only z: holds the scratch folder, so its Windows form is "Z:"
                                 // plus the whole host path with the slashes turned: /tmp/a/x
                                 // becomes Z:\tmp\a\x.
                                 std::string s = scratch + "/x";
                                 for (char& ch : s) ch = ch == '/' ? '\\' : ch;
                                 return s;
                             }()},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(HostToWindows(tc.host), tc.win) << tc.host;
        EXPECT_EQ(WindowsToHost(tc.win), tc.host) << tc.win;
    }
    // A link in the way is resolved, and relative host paths are made absolute.
    fs::create_directory_symlink(c + "/Program Files", FTemp.Scratch() + "/pf");
    // As written, this path lies under z: only; once the link is followed it is inside drive_c,
    // hence C:.
    EXPECT_EQ(HostToWindows(FTemp.Scratch() + "/pf/Tarvix"), "C:\\Program Files\\Tarvix");
    ScopedCwd cwd(c + "/Program Files");
    EXPECT_EQ(HostToWindows("Tarvix/../Tarvix/Data.CFF"), "C:\\Program Files\\Tarvix\\Data.CFF");
    // Without any drive there is no Windows path.
    fs::remove(PrefixDir() + "/dosdevices/z:");
    // PrefixDir() does not put z: back while the dosdevices folder exists, and c: does not hold
    // the scratch folder.
    EXPECT_EQ(HostToWindows(scratch), std::nullopt);
}

TEST_F(PathsTest, RelativePathsFollowTheCurrentDirectory) {
    ScopedCwd cwd(FDriveC + "/Program Files");
    EXPECT_EQ(GetCurrentDirectory(), "C:\\Program Files");
    EXPECT_EQ(WindowsToHost("tarvix\\DATA.cff"), FDriveC + "/Program Files/Tarvix/Data.CFF");
    EXPECT_EQ(WindowsToHost("..\\program files"), FDriveC + "/Program Files");
    // A leading backslash means the root of the current directory's drive, here C:, not the host's
    // "/".
    EXPECT_EQ(WindowsToHost("\\Windows"), FDriveC + "/Windows");
    ScopedCwd root(FDriveC);
    EXPECT_EQ(GetCurrentDirectory(), "C:\\");
}

TEST_F(PathsTest, ModuleFileNameIsTheRunningProgram) {
    const std::string win = GetModuleFileName();
    EXPECT_EQ(win.substr(0, 3), "Z:\\");
    // This ties the test to a binary named platform_tests; renaming the build target breaks it.
    EXPECT_EQ(ExtractFileName(win), "platform_tests");
    EXPECT_EQ(WindowsToHost(win), fs::canonical("/proc/self/exe").string());
}

TEST(ExpandFullPathTest, ResolvesLikeGetFullPathName) {
    // The less obvious rows: "..\x\.\y\" in C:\a\b drops b, then adds x and y and keeps the final
    // backslash. "C:" gives the current folder because the drives agree, while "D:" falls back to
    // its root. "c:foo" keeps its lower-case letter. For UNC paths the share is the root, so ".."
    // stops at \\server\share.
    const struct {
        const char* path;
        const char* current;
        const char* expected;
    } cases[] = {
        {"Games", "C:\\Program Files", "C:\\Program Files\\Games"},
        {"Games\\", "C:\\Program Files\\", "C:\\Program Files\\Games\\"},
        {"..\\x\\.\\y\\", "C:\\a\\b", "C:\\a\\x\\y\\"},
        {"..\\..\\..", "C:\\a", "C:\\"},
        {"\\Windows", "D:\\a", "D:\\Windows"},
        {"C:\\..\\..\\x", "D:\\", "C:\\x"},
        {"E:foo", "C:\\a", "E:\\foo"},
        {"c:foo", "C:\\a", "c:\\a\\foo"},
        {"C:", "C:\\a", "C:\\a"},
        {"D:/x//y/", "C:\\", "D:\\x\\y\\"},
        {"D:", "C:\\", "D:\\"},
        {".", "C:\\a", "C:\\a"},
        {"", "C:\\a", ""},
        {"\\\\server\\share\\a\\..\\..\\b", "C:\\", "\\\\server\\share\\b"},
        {"x", "\\\\srv\\sh\\d", "\\\\srv\\sh\\d\\x"},
        {"\\x", "\\\\srv\\sh\\d", "\\\\srv\\sh\\x"},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(ExpandFullPath(tc.path, tc.current), tc.expected)
            << tc.path << " in " << tc.current;
    }
}

TEST(PathPartsTest, DriveFolderAndName) {
    // In every row folder and name joined give back the path. The drive is found separately: for
    // "\\server" it is the whole string, although the folder is only "\\".
    const struct {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
    } cases[] = {
        {"C:\\Tarvix\\Tarvix.exe", "C:", "C:\\Tarvix\\", "Tarvix.exe"},
        {"C:\\", "C:", "C:\\", ""},
        {"C:name", "C:", "C:", "name"},
        {"\\\\server\\share\\dir\\f", "\\\\server\\share", "\\\\server\\share\\dir\\", "f"},
        {"\\\\server", "\\\\server", "\\\\", "server"},
        {"Tarvix.exe", "", "", "Tarvix.exe"},
        {"\\dir\\", "", "\\dir\\", ""},
        {"", "", "", ""},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(ExtractFileDrive(tc.path), tc.drive) << tc.path;
        EXPECT_EQ(ExtractFilePath(tc.path), tc.folder) << tc.path;
        EXPECT_EQ(ExtractFileName(tc.path), tc.name) << tc.path;
    }
    EXPECT_EQ(IncludeTrailingBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\a\\"), "C:\\a\\");
    // A backslash added here would turn "no folder" into the root of the current drive.
    EXPECT_EQ(IncludeTrailingBackslash(""), "");
}
