/*
 * Runs logs through UninstallLogReader and checks the verdict, the text and the path it reports
 * for each line. Most cases hand a string to ReadAll, which sets up a LogSource and a reader and
 * collects the lines until Next returns false. The stream test builds its own source over a file
 * descriptor, because it also needs the cut flag of a line and the source's Failed().
 */
#include "setup/uninst/UninstallLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace uninst;

namespace {

const std::string kDir = "C:\\Program Files\\Crossword\\";

struct Read {
    std::string text;
    std::string path;
    LogVerdict verdict;
};

// Next fills the same LogLine each time, so text, path and verdict are copied out before the next
// call.
std::vector<Read> ReadAll(std::string_view log, std::string_view dir = kDir) {
    std::vector<Read> out;
    LogSource source(log);
    UninstallLogReader reader(source, dir);
    LogLine line;
    while (reader.Next(line)) out.push_back({line.text, line.path, line.verdict});
    return out;
}

TEST(UninstallLogTest, ClassifiesEachLine) {
    using enum LogVerdict;
    // Dots are resolved before the folder is compared: Tarvix\.\Dic\..\help.chm becomes
    // Tarvix\help.chm, while Tarvix\..\..\..\Windows\win.ini climbs past the folder to
    // C:\Windows\win.ini and is Outside.
    const struct {
        std::string line;
        LogVerdict verdict;
        std::string path;  // for Remove
    } cases[] = {
        {kDir + "Tarvix\\tarvix.exe", Remove, kDir + "Tarvix\\tarvix.exe"},
        {"c:\\PROGRAM FILES\\crossword\\UnInst.exe", Remove,
         "c:\\PROGRAM FILES\\crossword\\UnInst.exe"},
        {kDir + "Tarvix\\.\\Dic\\..\\help.chm", Remove, kDir + "Tarvix\\help.chm"},
        {kDir + "Tarvix/Dic/words.cff", Remove, kDir + "Tarvix\\Dic\\words.cff"},
        {kDir + "..\\victim.txt", Outside, ""},
        {kDir + "Tarvix\\..\\..\\..\\Windows\\win.ini", Outside, ""},
        {"C:\\Program Files\\Crossword", Outside, ""},     // the folder itself
        {"C:\\Program Files\\Crossword\\.", Outside, ""},  // also the folder itself
        {"C:\\Program Files\\CrosswordX\\a.exe", Outside, ""},
        {"D:\\Program Files\\Crossword\\a.exe", Outside, ""},
        {"\\\\server\\share\\Program Files\\Crossword\\a.exe", NotFullPath, ""},
        {"\\Program Files\\Crossword\\a.exe", NotFullPath, ""},
        {"C:Program Files\\Crossword\\a.exe", NotFullPath, ""},
        {"Tarvix\\tarvix.exe", NotFullPath, ""},
        {kDir + "a.exe" + std::string(1, '\0') + "junk", NotFullPath, ""},
        {kDir + "a.exe\rC:\\Windows\\win.ini", NotFullPath, ""},  // CR inside a line
        {kDir + "a\tb.exe", NotFullPath, ""},
        {kDir + "a:b.exe", NotFullPath, ""},
        {kDir + "*.exe", NotFullPath, ""},
    };
    for (const auto& c : cases) {
        const auto read = ReadAll(c.line + "\r\n");
        // An ASSERT, since read[0] below needs an element.
        ASSERT_EQ(read.size(), 1u) << c.line;
        // The text is the line as written, without its line end, even when it holds a NUL or a CR.
        EXPECT_EQ(read[0].text, c.line);
        EXPECT_EQ(read[0].verdict, c.verdict) << c.line;
        if (c.verdict == Remove) {
            EXPECT_EQ(read[0].path, c.path) << c.line;
        }
    }
}

TEST(UninstallLogTest, ReadsTheLogAsTheSetupWritesIt) {
    // Two installations into one folder append; the second repeats the first's
    // files, in another case too. Line ends vary; the last line has none.
    const std::string log =
        kDir + "UnInst.exe\r\n" + kDir + "Tarvix\\tarvix.exe\r\n\r\n" + kDir + "UnInst.exe\r\n" +
        "C:\\PROGRAM FILES\\CROSSWORD\\TARVIX\\TARVIX.EXE\n" + kDir + "Tarvix\\Dic\\words.cff";
    const auto read = ReadAll(log);
    // Six lines, one of them empty; empty lines are not reported, so five come back.
    ASSERT_EQ(read.size(), 5u);
    const LogVerdict want[] = {LogVerdict::Remove, LogVerdict::Remove, LogVerdict::Duplicate,
                               LogVerdict::Duplicate, LogVerdict::Remove};
    for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i].verdict, want[i]) << i;
    EXPECT_EQ(read[4].path, kDir + "Tarvix\\Dic\\words.cff");
    EXPECT_TRUE(ReadAll("").empty());
    EXPECT_TRUE(ReadAll("\r\n\n\r\n").empty());
}

TEST(UninstallLogTest, FolderIsNormalisedAndNothingIsInsideNoFolder) {
    const std::string line = kDir + "a.exe\r\n";
    // The folder is given with a detour and without its trailing backslash, and still matches.
    EXPECT_EQ(ReadAll(line, "C:\\Program Files\\Other\\..\\Crossword")[0].verdict,
              LogVerdict::Remove);
    // An empty, a relative and a network folder hold nothing, so even a well-formed line is
    // Outside.
    for (const char* dir : {"", "Crossword\\", "\\\\server\\share\\"})
        EXPECT_EQ(ReadAll(line, dir)[0].verdict, LogVerdict::Outside) << dir;
}

TEST(UninstallLogTest, AFileIsReadAsAStreamWhateverItsSize) {
    // A log of 20 MB (more than a log was ever allowed to be) read block by block:
    // lines cut by the blocks come out whole, a line longer than any path is cut
    // and refused, and the last lines are still read.
    char name[] = "/tmp/zemble-log-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // The open descriptor keeps the unnamed file alive, so nothing stays in /tmp even when an
    // ASSERT leaves the test early.
    unlink(name);
    std::string log;
    const std::string folder = kDir + std::string(200, 'f') + "\\";
    // The running number makes each path different, so none of these lines is a Duplicate.
    for (int i = 0; log.size() < (20u << 20); ++i) log += folder + std::to_string(i) + ".txt\r\n";
    log += std::string(100000, 'x') + "\r\n" + kDir + "last.exe";
    ASSERT_EQ(write(fd, log.data(), log.size()), static_cast<ssize_t>(log.size()));
    // Writing left the offset at the end of the file, and the source reads on from where the
    // descriptor stands.
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    LogSource source(fd);
    UninstallLogReader reader(source, kDir);
    LogLine line;
    size_t lines = 0, removals = 0;
    std::string long_, last;
    while (reader.Next(line)) {
        ++lines;
        if (line.verdict == LogVerdict::Remove) ++removals;
        if (line.cut) long_ = line.text;
        last = line.text;
    }
    close(fd);
    EXPECT_FALSE(source.Failed());
    // The line of x is the one line that is not a Remove.
    EXPECT_EQ(removals, lines - 1);
    // Of its 100000 characters the first kMaxLine are kept.
    EXPECT_EQ(long_, std::string(LogSource::kMaxLine, 'x'));
    EXPECT_EQ(last, kDir + "last.exe");
    EXPECT_EQ(ReadAll(kDir + "a.exe\r\n" + kDir + "b.exe").back().text, kDir + "b.exe");
}

}  // namespace
