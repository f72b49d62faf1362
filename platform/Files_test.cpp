/*
 * Exercises the file services on a temporary prefix whose drive_c folder serves as drive C:. Files
 * are mostly prepared through host paths and then addressed through Windows paths, often in
 * another letter case, so path translation is tested along with each service. Outcomes are checked
 * from the return values and, on the host side, from contents, mode bits and folder listings. The
 * last test installs faults to produce failures that permissions cannot force.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileFaults.h"
#include "platform/Prefix.h"
#include "platform/testsupport/TempPrefix.h"

namespace fs = std::filesystem;
using namespace platform;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

namespace {

class FilesTest : public ::testing::Test {
  protected:
    // FTemp is a member, so it has been constructed by the time SetUp asks for the prefix folder.
    void SetUp() override { FC = PrefixDir() + "/drive_c"; }

    // Sorted because directory_iterator promises no order. Hidden names are included, so a
    // temporary file left by a failed copy would show up in the comparison.
    std::vector<std::string> HostEntries(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Drops the file type and the special bits, so that a result compares directly with an octal
    // value such as 0440.
    mode_t Mode(const std::string& host) {
        struct stat st;
        stat(host.c_str(), &st);
        return st.st_mode & 0777;
    }

    testsupport::TempPrefix FTemp;
    std::string FC;  // host path of C:
};

}  // namespace

TEST_F(FilesTest, CopyFileHonoursFailIfExistsAndLeavesNoHalfFiles) {
    WriteHostFile(FC + "/cd/Source.txt", "new contents");
    WriteHostFile(FC + "/dest/Target.txt", "old");

    // "target.txt" has to be recognised as the existing "Target.txt"; a case-sensitive check would
    // see no target and copy.
    EXPECT_FALSE(CopyFile("C:\\cd\\source.txt", "C:\\dest\\target.txt", true));
    EXPECT_EQ(ReadHostFile(FC + "/dest/Target.txt"), "old");

    // The contents are read back under the old spelling, which shows that the copy replaced the
    // existing entry instead of adding a second one in lower case.
    EXPECT_TRUE(CopyFile("C:\\cd\\source.txt", "C:\\DEST\\target.txt", false));
    EXPECT_EQ(ReadHostFile(FC + "/dest/Target.txt"), "new contents");

    EXPECT_TRUE(CopyFile("C:\\cd\\source.txt", "C:\\dest\\Fresh.txt", true));
    EXPECT_EQ(ReadHostFile(FC + "/dest/Fresh.txt"), "new contents");

    // Failures: missing source, missing folder, a folder as source or target,
    // an unmapped drive. None leaves anything behind.
    EXPECT_FALSE(CopyFile("C:\\cd\\missing.txt", "C:\\dest\\m.txt", false));
    EXPECT_FALSE(CopyFile("C:\\cd\\source.txt", "C:\\nowhere\\m.txt", false));
    EXPECT_FALSE(CopyFile("C:\\cd", "C:\\dest\\m.txt", false));
    EXPECT_FALSE(CopyFile("C:\\cd\\source.txt", "C:\\dest", false));
    EXPECT_FALSE(CopyFile("C:\\cd\\source.txt", "Q:\\x.txt", false));
    // A share path has no drive letter to map, so it fails as the unmapped Q: does.
    EXPECT_FALSE(CopyFile("\\\\server\\share\\x.txt", "C:\\dest\\m.txt", false));
    // A FIFO without a writer (a damaged medium) fails at once instead of hanging.
    ASSERT_EQ(mkfifo((FC + "/cd/fifo.dat").c_str(), 0600), 0);
    EXPECT_FALSE(CopyFile("C:\\cd\\fifo.dat", "C:\\dest\\m.txt", false));
    EXPECT_FALSE(CopyFileEx("C:\\cd\\fifo.dat", "C:\\dest\\m.txt", false, {}));
    // Exactly two names prove two things: the failed copies left no temporary file, and
    // overwriting made no second spelling of Target.txt.
    EXPECT_EQ(HostEntries(FC + "/dest"), (std::vector<std::string>{"Fresh.txt", "Target.txt"}));
}

TEST_F(FilesTest, CopyFileKeepsPermissionsAndRefusesReadOnlyTargets) {
    WriteHostFile(FC + "/cd/ro.dll", std::string(100000, 'x'));
    // Mode 0440 has no write bit at all, which is what counts as read-only; the copy has to carry
    // the same bits over.
    fs::permissions(FC + "/cd/ro.dll", fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(CopyFile("C:\\cd\\ro.dll", "C:\\ro.dll", false));
    EXPECT_EQ(ReadHostFile(FC + "/ro.dll").size(), 100000u);
    EXPECT_EQ(Mode(FC + "/ro.dll"), 0440u);
    EXPECT_NE(GetFileAttributes("C:\\ro.dll") & kAttrReadOnly, 0u);
    // Windows will not overwrite or delete a read-only file.
    EXPECT_FALSE(CopyFile("C:\\cd\\ro.dll", "C:\\ro.dll", false));
    EXPECT_FALSE(DeleteFile("C:\\ro.dll"));
    // kAttrNormal lacks the read-only bit, so the mode goes from 0440 to 0640 and the copy that
    // was refused above now goes through.
    EXPECT_TRUE(SetFileAttributes("C:\\ro.dll", kAttrNormal));
    EXPECT_TRUE(CopyFile("C:\\cd\\ro.dll", "C:\\ro.dll", false));
}

TEST_F(FilesTest, AttributesRoundTrip) {
    WriteHostFile(FC + "/Plain.txt", "x");
    WriteHostFile(FC + "/.hidden", "x");
    fs::create_directory(FC + "/Folder");
    // Set explicitly so that the umask of the test run cannot change the starting mode.
    fs::permissions(FC + "/Plain.txt", static_cast<fs::perms>(0664));

    EXPECT_EQ(GetFileAttributes("C:\\plain.txt"), kAttrNormal);
    EXPECT_EQ(GetFileAttributes("C:\\.HIDDEN"), kAttrHidden);
    EXPECT_EQ(GetFileAttributes("C:\\folder"), kAttrDirectory);
    EXPECT_EQ(GetFileAttributes("C:\\missing"), kInvalidFileAttributes);
    EXPECT_EQ(GetFileAttributes("Q:\\x"), kInvalidFileAttributes);

    // The archive bit has no counterpart in the mode, so it is accepted but does not come back
    // when the attributes are read.
    EXPECT_TRUE(SetFileAttributes("C:\\plain.txt", kAttrReadOnly | kAttrArchive));
    EXPECT_EQ(Mode(FC + "/Plain.txt"), 0444u);
    EXPECT_EQ(GetFileAttributes("C:\\plain.txt"), kAttrReadOnly);
    // Clearing read-only gives the owner write access back and nothing more.
    EXPECT_TRUE(SetFileAttributes("C:\\plain.txt", GetFileAttributes("C:\\plain.txt") & ~0x21u));
    EXPECT_EQ(Mode(FC + "/Plain.txt"), 0644u);
    EXPECT_EQ(GetFileAttributes("C:\\plain.txt"), kAttrNormal);
    // Hidden cannot be set and a folder keeps its permissions.
    EXPECT_TRUE(SetFileAttributes("C:\\plain.txt", kAttrHidden));
    EXPECT_EQ(GetFileAttributes("C:\\plain.txt"), kAttrNormal);
    EXPECT_TRUE(SetFileAttributes("C:\\folder", kAttrReadOnly));
    EXPECT_EQ(GetFileAttributes("C:\\folder"), kAttrDirectory);
    EXPECT_FALSE(SetFileAttributes("C:\\missing", kAttrNormal));
}

TEST_F(FilesTest, FindFilesReportsEverythingForStarDotStar) {
    WriteHostFile(FC + "/src/a.txt", "abc");
    WriteHostFile(FC + "/src/NoExt", "");
    WriteHostFile(FC + "/src/.hidden", "12");
    WriteHostFile(FC + "/src/B.TXT", "");
    fs::create_directory(FC + "/src/Sub");
    // Leaves 0400, so this entry must be listed with the read-only attribute.
    fs::permissions(FC + "/src/B.TXT", fs::perms::owner_read);

    const auto all = FindFiles("C:\\SRC\\*.*");
    std::vector<std::string> names;
    for (const auto& f : all) names.push_back(f.name);
    // "a.txt" stands before "B.TXT" although 'B' is the smaller byte, so this order fails if the
    // sort becomes case-sensitive.
    EXPECT_EQ(names,
              (std::vector<std::string>{".", "..", ".hidden", "a.txt", "B.TXT", "NoExt", "Sub"}));
    ASSERT_EQ(all.size(), 7u);
    // "." and ".." begin with a dot but are not reported as hidden, unlike ".hidden" two places
    // further on.
    EXPECT_EQ(all[0].attributes, kAttrDirectory);
    EXPECT_EQ(all[2].attributes, kAttrHidden);
    EXPECT_EQ(all[2].size, 2u);
    EXPECT_EQ(all[3].attributes, kAttrNormal);
    EXPECT_EQ(all[3].size, 3u);
    EXPECT_EQ(all[4].attributes, kAttrReadOnly);
    EXPECT_EQ(all[6].attributes, kAttrDirectory);

    // "noext.*" finds a name without a dot through the retry with ".*" removed. The last four
    // patterns give an empty list for different reasons: no match, a missing folder, an unmapped
    // drive and no name part.
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"C:\\src\\*.txt", {"a.txt", "B.TXT"}},
        {"C:\\src\\?.TxT", {"a.txt", "B.TXT"}},
        {"C:\\src\\noext.*", {"NoExt"}},
        {"C:\\src\\*", {".", "..", ".hidden", "a.txt", "B.TXT", "NoExt", "Sub"}},
        {"C:\\src\\sub", {"Sub"}},
        {"C:\\src\\x*", {}},
        {"C:\\missing\\*.*", {}},
        {"Q:\\*.*", {}},
        {"C:\\src\\", {}},
    };
    for (const auto& tc : cases) {
        std::vector<std::string> got;
        for (const auto& f : FindFiles(tc.pattern)) got.push_back(f.name);
        EXPECT_EQ(got, tc.names) << tc.pattern;
    }
}

TEST_F(FilesTest, DirectoriesAndExistence) {
    EXPECT_TRUE(CreateDirectory("C:\\One"));
    EXPECT_FALSE(CreateDirectory("C:\\one"));  // exists, in another case
    // Two is missing, and CreateDirectory makes a single level.
    EXPECT_FALSE(CreateDirectory("C:\\Two\\Three"));
    // The first level matches the existing One in another case, so just Two and Three are made;
    // the trailing backslash does no harm.
    EXPECT_TRUE(ForceDirectories("C:\\ONE\\Two\\Three\\"));
    EXPECT_TRUE(fs::is_directory(FC + "/One/Two/Three"));
    EXPECT_TRUE(ForceDirectories("C:\\one\\two"));
    EXPECT_FALSE(ForceDirectories("Q:\\x"));
    WriteHostFile(FC + "/file", "x");
    // A plain file stands where a folder is needed, so mkdir fails and the final check finds no
    // directory.
    EXPECT_FALSE(ForceDirectories("C:\\file\\sub"));

    EXPECT_TRUE(DirectoryExists("C:\\one\\TWO"));
    EXPECT_FALSE(FileExists("C:\\one\\TWO"));
    EXPECT_TRUE(FileExists("C:\\FILE"));
    EXPECT_FALSE(DirectoryExists("C:\\FILE"));
    EXPECT_FALSE(FileExists("\\\\server\\share\\file"));

    EXPECT_FALSE(RemoveDirectory("C:\\one\\two"));  // not empty
    EXPECT_TRUE(RemoveDirectory("C:\\one\\two\\three"));
    // Refused because it is a directory, whatever it holds; RemoveDirectory is the call for
    // folders.
    EXPECT_FALSE(DeleteFile("C:\\one"));
    EXPECT_TRUE(DeleteFile("C:\\file"));
    EXPECT_FALSE(DeleteFile("C:\\file"));
}

TEST_F(FilesTest, DiskFreeSpaceOfMappedDrives) {
    const auto c = GetDiskFreeSpace("C:\\");
    ASSERT_TRUE(c.has_value());
    EXPECT_GT(c->totalBytes, 0u);
    EXPECT_LE(c->freeBytesAvailable, c->totalBytes);
    // Z: is mapped as well, and the drive letter is accepted in lower case.
    EXPECT_TRUE(GetDiskFreeSpace("z:\\").has_value());
    EXPECT_FALSE(GetDiskFreeSpace("Q:\\").has_value());
    EXPECT_FALSE(GetDiskFreeSpace("\\\\server\\share\\").has_value());
    EXPECT_FALSE(GetDiskFreeSpace("").has_value());
}

TEST_F(FilesTest, BinaryFileSeeksAndReadsBlocks) {
    WriteHostFile(FC + "/Dict/Words.CFF", "0123456789");
    BinaryFile f;
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Size(), -1);
    char buf[16] = {};
    // A file that is not open gives -1, which keeps it apart from the 0 that means the end was
    // reached.
    EXPECT_EQ(f.Read(buf, 4), -1);
    EXPECT_FALSE(f.Seek(0));
    EXPECT_TRUE(f.Close());

    EXPECT_FALSE(f.Open("C:\\dict\\missing.cff"));
    EXPECT_FALSE(f.Open("C:\\dict"));
    EXPECT_FALSE(f.Open("Q:\\words.cff"));
    ASSERT_TRUE(f.Open("C:\\DICT\\words.cff"));
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Read(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(f.Position(), 4);
    ASSERT_TRUE(f.Seek(8));
    EXPECT_EQ(f.Read(buf, 5), 2);  // short read at the end
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(f.Position(), 10);
    EXPECT_EQ(f.Read(buf, 5), 0);
    EXPECT_TRUE(f.Seek(1000));  // past the end is allowed; reads get nothing
    EXPECT_EQ(f.Read(buf, 5), 0);
    // A read that delivers nothing leaves the position where Seek put it; it is not pulled back to
    // the size of 10.
    EXPECT_EQ(f.Position(), 1000);
    EXPECT_FALSE(f.Seek(-1));
    EXPECT_EQ(f.Position(), 1000);

    // The open file passes to the new object and the source reports closed. The position stood at
    // 1000, hence the Seek(0) before reading all 10 bytes.
    BinaryFile moved = std::move(f);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(moved.Seek(0));
    EXPECT_EQ(moved.Read(buf, 16), 10);
    EXPECT_TRUE(moved.Close());
    EXPECT_FALSE(moved.IsOpen());
}

TEST_F(FilesTest, BinaryFileReportsInputErrors) {
    // Reading the process's own memory at address 0 fails with EIO.
    BinaryFile f;
    // This entry presents itself as a regular file, so the open succeeds and the failure comes
    // from the read.
    ASSERT_TRUE(f.OpenHost("/proc/self/mem"));
    char buf[8];
    EXPECT_EQ(f.Read(buf, sizeof buf), -1);
    EXPECT_EQ(f.Position(), 0);
}

TEST_F(FilesTest, CopyFileExReportsProgressOfLongFilesAndCopiesEveryByte) {
    std::string big(20u << 20, '\0');
    // The first term repeats every 256 bytes and the second shifts it every 4099. A chunk written
    // 8 MiB out of place would therefore differ in every byte, by 254 or 255 modulo 256, where a
    // plain repeating pattern would still match.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4099);
    WriteHostFile(FC + "/cd/big.cff", big);
    std::vector<uint64_t> seen;
    uint64_t total = 0;
    ASSERT_TRUE(
        CopyFileEx("C:\\cd\\big.cff", "C:\\big.cff", false, [&](uint64_t copied, uint64_t all) {
            seen.push_back(copied);
            total = all;
        }));
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 20 MiB.
    EXPECT_TRUE(ReadHostFile(FC + "/big.cff") == big);
    ASSERT_GE(seen.size(), 3u);  // 8 MiB chunks: at least three reports for 20 MiB
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The closing report must give the full size, although 20 MiB is not a multiple of the 8 MiB
    // step.
    EXPECT_EQ(seen.back(), big.size());
    EXPECT_EQ(total, big.size());
}

TEST_F(FilesTest, InjectedFaultsFailCopiesWithoutLeavingAnything) {
    WriteHostFile(FC + "/cd/a.txt", std::string(1000, 'a'));
    WriteHostFile(FC + "/cd/b.txt", std::string(1000, 'b'));
    fs::create_directories(FC + "/locked");
    fs::create_directories(FC + "/dest");

    FileFaults faults;
    // Written in another case than the file on disk, and the folder below with a trailing
    // backslash: both still match, because faults are compared as host paths with end slashes
    // removed.
    faults.unreadable = {"C:\\CD\\A.TXT"};
    faults.readOnlyFolders = {"C:\\locked\\"};
    faults.diskFreeBytes = 1500;
    // Declared after faults, so it is destroyed first and the installed pointer does not outlive
    // the object it points to.
    ScopedFileFaults fileFaults(faults);
    EXPECT_FALSE(CopyFile("C:\\cd\\a.txt", "C:\\dest\\a.txt", false));  // unreadable
    BinaryFile f;
    EXPECT_FALSE(f.Open("C:\\cd\\a.txt"));
    EXPECT_FALSE(CopyFile("C:\\cd\\b.txt", "C:\\locked\\b.txt", false));  // read-only folder
    EXPECT_FALSE(CreateDirectory("C:\\locked\\sub"));
    // The fault stops x, whose parent is the locked folder. For y the parent is x, which is not
    // listed, so mkdir is really tried and fails because x does not exist.
    EXPECT_FALSE(ForceDirectories("C:\\locked\\x\\y"));
    // Takes 1000 of the 1500 bytes, which also shows that the refused copies above used up no
    // room.
    EXPECT_TRUE(CopyFile("C:\\cd\\b.txt", "C:\\dest\\b1.txt", false));   // 500 bytes left
    // Gets the last 500 bytes and then fails, so the counter ends at 0 and b2.txt must not appear
    // in the listing.
    EXPECT_FALSE(CopyFile("C:\\cd\\b.txt", "C:\\dest\\b2.txt", false));  // disk full
    EXPECT_EQ(*faults.diskFreeBytes, 0u);
    fileFaults.Remove();

    EXPECT_EQ(HostEntries(FC + "/dest"), (std::vector<std::string>{"b1.txt"}));
    EXPECT_TRUE(HostEntries(FC + "/locked").empty());
    // The same source and the same folder work once the faults are gone, so the earlier refusals
    // came from the faults and not from the files.
    EXPECT_TRUE(CopyFile("C:\\cd\\a.txt", "C:\\locked\\a.txt", false));
}
