/*
 * Writes shortcuts through TShellLink into a temporary Windows prefix and checks them by three
 * routes: the raw bytes on the host disk, ReadShellLink, and the external lnkinfo program when it
 * is installed. The fixture tests share a target of known size and MakeLink, so the expected
 * fields follow from SetUp. The decoder tests need no files: they take the bytes of
 * EncodeShellLink, damage them or graft hand-built parts onto the header, and hand the result to
 * DecodeShellLink.
 */
#include "platform/ShellLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/Files.h"
#include "platform/Prefix.h"
#include "platform/testsupport/TempPrefix.h"
#include "platform/testsupport/TempXdg.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// lnkinfo prints "\tKey\t\t: value" lines; the key before the first colon.
std::map<std::string, std::string> LnkinfoFields(const std::string& output) {
    std::map<std::string, std::string> fields;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // The split is at the first colon, so a value such as C:\x keeps its own colon.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        // A key made only of blanks becomes empty here; the next erase then starts at npos + 1,
        // which is 0, and stays valid.
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        // A key printed twice keeps its last value.
        fields[key] = value;
    }
    return fields;
}

const char* const kTarget = "C:\\Program Files\\Crossword\\Tarvix\\tarvix.exe";
// The trailing backslash is part of the expected result: the working folder must come back byte
// for byte.
const char* const kDir = "C:\\Program Files\\Crossword\\Tarvix\\";
// "Hjælp til Tegneren" in Windows-1252, as the run names the Danish Drawer's help link.
const char* const kLink = "C:\\users\\u\\Start Menu\\Programs\\Krydsord\\Hj\xe6lp til Tegneren.lnk";
const char* const kDescription = "Hj\xe6lp til Tegner-programmet";

// Gives each test its own prefix with the target program and the Start menu folder in place. FTemp
// is a member, so it is constructed before SetUp asks for PrefixDir() and lasts until the test
// object is destroyed.
class ShellLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FC = PrefixDir() + "/drive_c";
        // The 1234 bytes reappear as the file size in the tests, because SetPath copies the size
        // of an existing target into the link.
        testsupport::WriteHostFile(FC + "/Program Files/Crossword/Tarvix/tarvix.exe",
                                   std::string(1234, 'x'));
        // The folder must exist beforehand: Save reports kEPathNotFound for a missing folder
        // instead of creating it.
        fs::create_directories(FC + "/users/u/Start Menu/Programs/Krydsord");
    }
    // Only the result of Save is returned, so callers must assert it before they look at the file.
    HResult MakeLink() {
        TShellLink link;
        link.SetPath(kTarget);
        link.SetDescription(kDescription);
        link.SetWorkingDirectory(kDir);
        return link.Save(kLink, true);
    }
    testsupport::TempPrefix FTemp;
    std::string FC;
};

TEST_F(ShellLinkTest, SavedLinkReadsBackWithAnsiStrings) {
    ASSERT_TRUE(Succeeded(MakeLink()));
    // The file system name is UTF-8; the strings inside stay Windows-1252.
    const std::string host =
        FC + "/users/u/Start Menu/Programs/Krydsord/Hj\xc3\xa6lp til Tegneren.lnk";
    ASSERT_TRUE(fs::exists(host));
    const std::string bytes = testsupport::ReadHostFile(host);
    // The explicit length 4 keeps the NUL bytes, which would otherwise end the literal after its
    // first character.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x4c\0\0\0", 4));
    // The link flags start at offset 20, after the 4-byte header size and the 16-byte class; 0x80
    // in their lowest byte marks Unicode strings.
    EXPECT_EQ(bytes[20] & 0x80, 0) << "no IsUnicode flag";
    EXPECT_NE(bytes.find(kDescription), std::string::npos);

    const auto read = ReadShellLink(kLink);
    ASSERT_TRUE(read.Ok()) << read.Message();
    EXPECT_EQ(read->path, kTarget);
    EXPECT_EQ(read->description, kDescription);
    EXPECT_EQ(read->workingDir, kDir);
    EXPECT_EQ(read->fileSize, 1234u);
    EXPECT_EQ(read->fileAttributes, static_cast<uint32_t>(kAttrArchive));
    EXPECT_EQ(read->showCommand, 1u);
    EXPECT_TRUE(read->arguments.empty());
    EXPECT_TRUE(read->iconLocation.empty());
}

TEST_F(ShellLinkTest, LnkinfoReadsTargetDescriptionAndWorkingFolder) {
    const std::string lnkinfo = testsupport::FindProgram("lnkinfo");
    if (lnkinfo.empty()) GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
    ASSERT_TRUE(Succeeded(MakeLink()));
    const auto run = testsupport::RunProgram(
        {lnkinfo, FC + "/users/u/Start Menu/Programs/Krydsord/Hj\xc3\xa6lp til Tegneren.lnk"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto fields = LnkinfoFields(run.output);
    EXPECT_EQ(fields["Local path"], kTarget) << run.output;
    // lnkinfo reports in UTF-8, so the single byte E6 stored in the link is expected here as C3
    // A6.
    EXPECT_EQ(fields["Description"], "Hj\xc3\xa6lp til Tegner-programmet") << run.output;
    EXPECT_EQ(fields["Working directory"], kDir) << run.output;
    EXPECT_EQ(fields["File size"], "1234 bytes") << run.output;
}

TEST_F(ShellLinkTest, TargetThatDoesNotExistYetStillMakesALink) {
    TShellLink link;
    // A missing target is not an error for SetPath; the size in the link just stays 0.
    ASSERT_EQ(link.SetPath("C:\\later\\Tarvix.chm"), kSOk);
    ASSERT_TRUE(
        Succeeded(link.Save("C:\\users\\u\\Start Menu\\Programs\\Krydsord\\Help.lnk", false)));
    EXPECT_TRUE(link.CurrentFile().empty()) << "saved without remembering";
    const auto read = ReadShellLink("C:\\users\\u\\Start Menu\\Programs\\Krydsord\\Help.lnk");
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read->path, "C:\\later\\Tarvix.chm");
    EXPECT_EQ(read->fileSize, 0u);
    EXPECT_TRUE(read->description.empty());
}

TEST_F(ShellLinkTest, SaveFailuresLeaveNoFile) {
    TShellLink link;
    link.SetPath(kTarget);
    EXPECT_EQ(link.Save("C:\\users\\u\\Start Menu\\Programs\\Missing\\x.lnk", true),
              kEPathNotFound);
    // A failed Save must not leave the folder behind either.
    EXPECT_FALSE(fs::exists(FC + "/users/u/Start Menu/Programs/Missing"));
    EXPECT_EQ(link.Save("Q:\\x.lnk", true), kEPathNotFound);
    // With 300 letters the name exceeds kMaxPath (260), which is an invalid argument and not a
    // missing path.
    EXPECT_EQ(link.Save("C:\\" + std::string(300, 'a') + ".lnk", true), kEInvalidArg);
    EXPECT_EQ(link.SetPath(std::string(300, 'a')), kEInvalidArg);
    TShellLink empty;  // no target: nothing to save
    EXPECT_EQ(empty.Save("C:\\users\\u\\Start Menu\\Programs\\Krydsord\\e.lnk", true),
              kEInvalidArg);
    // The failing saves on this object asked to be remembered, yet none may change the current
    // file.
    EXPECT_TRUE(link.CurrentFile().empty());
}

TEST(ShellLinkDecode, DamagedBytesAreRefusedNeverCrash) {
    ShellLinkData d;
    d.path = "C:\\a\\b.exe";
    d.description = "desc";
    d.workingDir = "C:\\a\\";
    const std::string good = *EncodeShellLink(d);
    ASSERT_TRUE(DecodeShellLink(good).Ok());
    // Every cut before the terminal block loses a part the flags announce.
    for (size_t len = 0; len + 4 < good.size(); ++len)
        EXPECT_FALSE(DecodeShellLink(std::string_view(good).substr(0, len)).Ok())
            << "length " << len;

    // Returns a copy of the good link with four bytes at the given offset replaced by value,
    // lowest byte first, so each case damages one field only.
    auto corrupt = [&](size_t at, uint32_t value) {
        std::string bad = good;
        for (int i = 0; i < 4; ++i) bad[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bad;
    };
    // LinkInfo follows the 76-byte header directly, since our writer emits no ID list.
    const size_t info = 76;
    EXPECT_FALSE(DecodeShellLink(corrupt(4, 0x12345678)).Ok());      // another class
    // The size is chosen to wrap: 76 + 0xFFFFFFF0 is 60 in 32 bits, so a bounds check on a 32-bit
    // sum would let it through.
    EXPECT_FALSE(DecodeShellLink(corrupt(info, 0xFFFFFFF0u)).Ok());  // link info past the end
    EXPECT_FALSE(DecodeShellLink(corrupt(info + 16, 0xFFFF)).Ok());  // base path offset
    EXPECT_FALSE(DecodeShellLink(corrupt(info + 4, 0x1000)).Ok());   // header size
    // A base path without its terminator runs into the next field: refused.
    std::string unterminated = good;
    const size_t zero = good.find(std::string("b.exe\0", 6));
    // Offset 5 is the NUL of the path and offset 6 that of the empty common suffix; both must go,
    // or the string would still end at the second one.
    unterminated[zero + 5] = 'X';
    unterminated[zero + 6] = 'Y';
    EXPECT_FALSE(DecodeShellLink(unterminated).Ok());
}

// Links written by other programs: Unicode strings and the Unicode base path.
TEST(ShellLinkDecode, ReadsUnicodeLinksOfOtherWriters) {
    auto u16 = [](const std::u16string& s) {
        std::string out;
        for (char16_t c : s) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        return out;
    };
    auto u32 = [](uint32_t v) {
        std::string out;
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        return out;
    };
    ShellLinkData plain;
    plain.path = "C:\\x";
    std::string link = EncodeShellLink(plain)->substr(0, 76);
    // Byte 20 is the lowest byte of the link flags. Each bit set here announces a part that must
    // then follow in this order.
    link[20] = static_cast<char>(0x01 | 0x02 | 0x04 | 0x80);  // ID list, info, name, Unicode
    // The count 4 covers the four bytes after it, so the reader has to step over 2 + 4 bytes.
    link += std::string("\x04\x00\xAA\xBB\xCC\xDD", 6);       // an ID list we skip
    const std::string ansiBase = std::string("C:\\?\0", 5);
    const std::string uniBase = u16(u"C:\\\u00c6ble\\r\u00e9sum\u00e9.txt") + std::string(2, '\0');
    // Offsets count from the start of LinkInfo: the header takes 0x24 (36) bytes and the VolumeID
    // 17, so the ANSI path is at 53, its empty suffix at 58 and the Unicode path at 59.
    std::string info = u32(0) + u32(0x24) + u32(1) + u32(0x24) + u32(0x24 + 17) + u32(0) +
                       u32(0x24 + 17 + 5) + u32(0x24 + 17 + 6) + u32(0);
    info += u32(17) + u32(3) + u32(0) + u32(16) + std::string(1, '\0');  // VolumeID
    info += ansiBase + std::string(1, '\0') + uniBase;
    // The total size is known only now, so it replaces the zero put first as a placeholder.
    info.replace(0, 4, u32(static_cast<uint32_t>(info.size())));
    link += info;
    // The count is in characters: 3 stands for six bytes of UTF-16.
    link += std::string("\x03\x00", 2) + u16(u"\u00c6bc");
    link += u32(0);
    const auto d = DecodeShellLink(link);
    ASSERT_TRUE(d.Ok()) << d.Message();
    // The ANSI path holds just C:\?, so this result proves that the Unicode path wins. The literal
    // is split because a hex escape would swallow the following b as another digit.
    EXPECT_EQ(d->path,
              "C:\\\xc6"
              "ble\\r\xe9sum\xe9.txt");
    EXPECT_EQ(d->description,
              "\xc6"
              "bc");
}

}  // namespace
