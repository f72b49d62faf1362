#include "platform/HostFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/Files.h"
#include "platform/testsupport/TempPrefix.h"

namespace {

class HostFilesTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return FPrefix.Scratch() + "/" + name; }
    std::string Fifo(const std::string& name) const {
        const std::string path = Path(name);
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    static mode_t Type(const std::string& path) {
        struct stat st {};
        lstat(path.c_str(), &st);
        return st.st_mode & S_IFMT;
    }
    testsupport::TempPrefix FPrefix;
};

// None of these may block or fill the memory; each is refused with its reason.
TEST_F(HostFilesTest, ReadingRefusesWhatIsNotARegularFileWithoutBlocking) {
    const std::string fifo = Fifo("fifo");  // no writer: a blocking open would hang
    const std::string zeroLink = Path("zero-link");
    ASSERT_EQ(symlink("/dev/zero", zeroLink.c_str()), 0);
    struct Case {
        std::string path, reason;
    };
    for (const Case& c : {Case{fifo, "FIFO"}, Case{"/dev/zero", "character device"},
                          Case{zeroLink, "character device"}, Case{FPrefix.Scratch(), "folder"},
                          Case{Path("missing"), "No such file"}}) {
        const auto data = platform::ReadRegularFile(c.path, 1 << 20);
        EXPECT_FALSE(data.Ok()) << c.path;
        EXPECT_NE(data.Message().find(c.reason), std::string::npos)
            << c.path << ": " << data.Message();

        platform::BinaryFile file;
        EXPECT_FALSE(file.OpenHost(c.path)) << c.path;
    }
    platform::BinaryFile file;
    EXPECT_FALSE(file.OpenHost(fifo));
    EXPECT_EQ(file.LastOpenStatus(), platform::BinaryFile::OpenStatus::NotRegularFile);
    EXPECT_FALSE(file.OpenHost(Path("missing")));
    EXPECT_EQ(file.LastOpenStatus(), platform::BinaryFile::OpenStatus::NotFound);
}

// A write through WriteWholeFile, its reason kept in why for the messages below.
bool Write(const std::string& path, std::string_view data, std::string& why) {
    const platform::Status status = platform::WriteWholeFile(path, data);
    why = status.Message();
    return status.Ok();
}

TEST_F(HostFilesTest, ReadingIsBoundedAndReadsWholeFiles) {
    testsupport::WriteHostFile(Path("ten"), "0123456789");
    const auto whole = platform::ReadRegularFile(Path("ten"), 10);
    ASSERT_TRUE(whole.Ok()) << whole.Message();
    EXPECT_EQ(*whole, "0123456789");
    const auto tooLarge = platform::ReadRegularFile(Path("ten"), 9);
    EXPECT_FALSE(tooLarge.Ok());
    EXPECT_NE(tooLarge.Message().find("larger than 9 bytes"), std::string::npos)
        << tooLarge.Message();
}

TEST_F(HostFilesTest, RegularTargetsAreReplacedAtomicallyAndLinksKept) {
    std::string why;
    // New file: created with the umask's permissions, no temporary left behind.
    ASSERT_TRUE(Write(Path("new.txt"), "one", why)) << why;
    EXPECT_EQ(testsupport::ReadHostFile(Path("new.txt")), "one");

    // Existing file: replaced (a new inode), its permissions kept.
    chmod(Path("new.txt").c_str(), 0640);
    struct stat before {
    }, after{};
    stat(Path("new.txt").c_str(), &before);
    ASSERT_TRUE(Write(Path("new.txt"), "two", why)) << why;
    stat(Path("new.txt").c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0640u);
    EXPECT_EQ(testsupport::ReadHostFile(Path("new.txt")), "two");

    // Through a link: the link stays a link, the file it names gets the text.
    ASSERT_EQ(symlink("new.txt", Path("link.txt").c_str()), 0);
    ASSERT_TRUE(Write(Path("link.txt"), "three", why)) << why;
    EXPECT_EQ(Type(Path("link.txt")), static_cast<mode_t>(S_IFLNK));
    EXPECT_EQ(testsupport::ReadHostFile(Path("new.txt")), "three");

    EXPECT_EQ(platform::FindFiles("Z:" + FPrefix.Scratch() + "/*.tmp*").size(), 0u);
}

TEST_F(HostFilesTest, DevicesAndFifosAreWrittenIntoNeverReplaced) {
    std::string why;
    // A device stays a device (as root, a rename would have replaced the node).
    const std::string nullLink = Path("null-link");
    ASSERT_EQ(symlink("/dev/null", nullLink.c_str()), 0);
    EXPECT_TRUE(Write("/dev/null", "x", why)) << why;
    EXPECT_TRUE(Write(nullLink, "x", why)) << why;
    EXPECT_EQ(Type("/dev/null"), static_cast<mode_t>(S_IFCHR));
    EXPECT_EQ(Type(nullLink), static_cast<mode_t>(S_IFLNK));

    // A FIFO with a reader gets the text through it.
    const std::string fifo = Fifo("fifo");
    std::string received;
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        char buf[256];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) received.append(buf, static_cast<size_t>(n));
        close(fd);
    });
    // The reader may not have opened yet: a FIFO without one is refused, so retry.
    bool written = false;
    for (int i = 0; i < 500 && !written; ++i) {
        written = Write(fifo, "through the pipe", why);
        if (!written) usleep(2000);
    }
    reader.join();
    EXPECT_TRUE(written) << why;
    EXPECT_EQ(received, "through the pipe");
    EXPECT_EQ(Type(fifo), static_cast<mode_t>(S_IFIFO));

    // Without a reader: refused at once, the FIFO left as it is.
    EXPECT_FALSE(Write(fifo, "nobody", why));
    EXPECT_NE(why.find("FIFO"), std::string::npos) << why;
    EXPECT_EQ(Type(fifo), static_cast<mode_t>(S_IFIFO));

    EXPECT_FALSE(Write(FPrefix.Scratch(), "x", why));
    EXPECT_NE(why.find("folder"), std::string::npos) << why;
}

TEST_F(HostFilesTest, WriteErrorsAreFailures) {
    std::string why;
    EXPECT_FALSE(Write("/dev/full", "x", why));
    EXPECT_NE(why.find("No space"), std::string::npos) << why;
    EXPECT_FALSE(Write(Path("no/such/folder/file"), "x", why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
