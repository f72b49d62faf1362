/*
 * Calls the registry tool with argument lists and checks its exit code, its two output streams and
 * what the store holds afterwards. Most tests run RunReg inside the test process and read back
 * through TRegistry, so a mistake in the tool's own printing cannot hide a wrong write. The
 * fixture gives a test its own prefix, and therefore its own store and scratch files. Two tests
 * change the existing database file directly and close the registry first; the last one starts the
 * built program, because closing at exit and a full standard output need a real process.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/TempPrefix.h"
#include "tools/reg/RegTool.h"

namespace {

using platform::RegAccess;
using platform::RegDataType;
using platform::RootKey;
using platform::TRegistry;

struct Result {
    int code;
    std::string out, err;
};

// Runs one command line without a process, with string streams in place of the console. A failure
// shows as a code and text in err; an exception that RunReg lets through would fail the test.
Result Reg(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = regtool::RunReg(args, out, err);
    return {code, out.str(), err.str()};
}

class RegToolTest : public ::testing::Test {
  protected:
    // Host files go into the scratch directory of the test's prefix, so equal names in different
    // tests do not meet.
    std::string File(const std::string& name) const { return FPrefix.Scratch() + "/" + name; }
    bool KeyExists(RootKey root, const std::string& path) {
        return TRegistry(root, RegAccess::Read).KeyExists(path);
    }
    testsupport::TempPrefix FPrefix;
};

// Adds one value of each supported type and a subkey, then compares the listing character by
// character. Values are expected in the order they were added, subkeys after them.
TEST_F(RegToolTest, AddThenQueryPrintsLikeWindows) {
    ASSERT_EQ(Reg({"add", "HKLM\\SOFTWARE\\Test", "/v", "Name", "/d", "C:\\x y"}).code, 0);
    // Root, path, option and type all differ in case from the first call and must reach the same
    // key. The listing below still shows the path as first written.
    ASSERT_EQ(Reg({"ADD", "hkey_local_machine\\software\\test", "/V", "Count", "/T", "reg_dword",
                   "/D", "0x1F"})
                  .code,
              0);
    ASSERT_EQ(Reg({"add", "HKLM\\SOFTWARE\\Test", "/ve", "/d", "def"}).code, 0);
    ASSERT_EQ(
        Reg({"add", "HKLM\\SOFTWARE\\Test", "/v", "Bytes", "/t", "REG_BINARY", "/d", "00ff10"})
            .code,
        0);
    ASSERT_EQ(Reg({"add", "HKLM\\SOFTWARE\\Test\\Sub"}).code, 0);

    Result r = Reg({"query", "HKLM\\SOFTWARE\\Test"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Test\n"
              "    Name    REG_SZ    C:\\x y\n"
              "    Count    REG_DWORD    0x1f\n"
              "    (Default)    REG_SZ    def\n"
              "    Bytes    REG_BINARY    00FF10\n"
              "\n"
              "HKEY_LOCAL_MACHINE\\SOFTWARE\\Test\\Sub\n");

    // A single named value is found whatever its case and printed in its stored spelling. The
    // subkey is left out this time.
    r = Reg({"query", "HKLM\\SOFTWARE\\Test", "/v", "count"});
    EXPECT_EQ(r.out, "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Test\n    Count    REG_DWORD    0x1f\n\n");

    TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Test", false));
    EXPECT_EQ(reg.ReadInteger("Count"), 31);
    // The length is needed because the data starts with a NUL, which would otherwise give an empty
    // string.
    EXPECT_EQ(reg.ReadBinary("Bytes"), std::string("\x00\xff\x10", 3));
}

TEST_F(RegToolTest, QueryRecursive) {
    ASSERT_EQ(Reg({"add", "HKCU\\T\\A", "/v", "x", "/d", "1"}).code, 0);
    ASSERT_EQ(Reg({"add", "HKCU\\T\\B", "/v", "x", "/t", "REG_DWORD", "/d", "2"}).code, 0);
    // T itself has no value x and must not appear; the count covers the matches in A and B. The
    // capital X must find both.
    Result r = Reg({"query", "HKCU\\T", "/v", "X", "/s"});
    EXPECT_EQ(r.out,
              "\nHKEY_CURRENT_USER\\T\\A\n    x    REG_SZ    1\n"
              "\nHKEY_CURRENT_USER\\T\\B\n    x    REG_DWORD    0x2\n"
              "\nEnd of search: 2 match(es) found.\n");
}

// Text is UTF-8 on the command line and Windows-1252 in the store, so the same name has two
// spellings here: C3 84 outside is C4 inside, and the euro sign E2 82 AC becomes the single byte
// 80.
TEST_F(RegToolTest, CommandLineIsUtf8) {
    ASSERT_EQ(
        Reg({"add", "HKCU\\\xC3\x84rger", "/v", "\xE2\x82\xAC", "/d", "\xC3\xA9t\xC3\xA9"}).code,
        0);
    TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("\xE4rger", false));  // ärger in Windows-1252, any case
    EXPECT_EQ(reg.CurrentPath(), "\xC4rger");
    EXPECT_EQ(reg.ReadString("\x80"), "\xE9t\xE9");
    // Asks with a small a-umlaut (C3 A4) for a key stored with a capital one. Case folding must
    // work beyond ASCII, and the output must show the stored form.
    Result r = Reg({"query", "HKCU\\\xC3\xA4RGER"});
    EXPECT_EQ(
        r.out,
        "\nHKEY_CURRENT_USER\\\xC3\x84rger\n    \xE2\x82\xAC    REG_SZ    \xC3\xA9t\xC3\xA9\n\n");
}

TEST_F(RegToolTest, AddOverAnExistingValueNeedsF) {
    ASSERT_EQ(Reg({"add", "HKCU\\K", "/v", "v", "/d", "old"}).code, 0);
    // The name differs from the stored one in case alone, so this is a replacement and not a
    // second value. The changed type makes no difference to the need for /f.
    Result r = Reg({"add", "HKCU\\K", "/v", "V", "/t", "REG_DWORD", "/d", "5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("/f"), std::string::npos) << r.err;
    TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("K", false));
    EXPECT_EQ(reg.ReadString("v"), "old");

    EXPECT_EQ(Reg({"add", "HKCU\\K", "/v", "V", "/t", "REG_DWORD", "/d", "5", "/f"}).code, 0);
    // The handle was opened before the second write and still sees it, so a reader need not reopen
    // the key.
    EXPECT_EQ(reg.ReadInteger("v"), 5);
    EXPECT_EQ(Reg({"add", "HKCU\\K"}).code, 0);  // an existing key alone is fine
}

TEST_F(RegToolTest, BadInputIsRefusedAndWritesNothing) {
    // The cases with a valid root aim at the key New, so one check after the loop shows whether
    // something was written. 4294967296 is one more than 32 bits can hold, and "abc" is refused as
    // binary data because its last byte has one digit.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", "HKCU\\New"},
        {"add", "HKU\\New", "/v", "a"},
        {"add", "HKEY_USERS\\New"},
        {"add", "\\\\server\\HKLM\\New"},
        {"add", "HKCU\\New", "/v", "a", "/t", "REG_MULTI_SZ", "/d", "x"},
        {"add", "HKCU\\New", "/v", "a", "/t", "REG_DWORD", "/d", "4294967296"},
        {"add", "HKCU\\New", "/v", "a", "/t", "REG_DWORD", "/d", "-1"},
        {"add", "HKCU\\New", "/v", "a", "/t", "REG_DWORD", "/d", "12abc"},
        {"add", "HKCU\\New", "/v", "a", "/t", "REG_BINARY", "/d", "abc"},
        {"add", "HKCU\\New", "/v", "a", "/t", "REG_BINARY", "/d", "zz"},
        {"add", "HKCU\\New", "/v", "a", "/ve"},
        {"add", "HKCU\\New", "/v"},
        {"add", "HKCU\\New", "/q"},
        {"add", "HKCU\\New", "/v", "a", "/v", "b"},
        {"add", "HKCU\\New", "HKCU\\Other"},
        {"add", "HKCU\\New", "/v", "a", "/d", "\xE4\xB8\xAD"},  // a CJK character
        {"add", "HKCU\\New\\\xF0\x9F\x98\x80"},
        {"delete", "HKCU\\New", "/va", "/v", "a", "/f"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        Result r = Reg(args);
        EXPECT_EQ(r.code, 1) << line;
        EXPECT_FALSE(r.err.empty()) << line;
        // Usage text belongs on err when the command line is wrong, so out stays empty even for
        // the case without arguments.
        EXPECT_TRUE(r.out.empty()) << line << r.out;
    }
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "New"));
}

TEST_F(RegToolTest, MissingKeysAndValuesAreErrors) {
    ASSERT_EQ(Reg({"add", "HKCU\\Here", "/v", "a", "/d", "1"}).code, 0);
    // The key Here exists with one named value, so the cases separate a missing key, a missing
    // named value and a missing default value. They share the words "unable to find".
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"query", "HKCU\\Nowhere"},
             {"query", "HKCU\\Here", "/v", "b"},
             {"query", "HKCU\\Here", "/ve"},
             {"delete", "HKCU\\Nowhere", "/f"},
             {"delete", "HKCU\\Here", "/v", "b", "/f"},
             {"export", "HKCU\\Nowhere", File("x.reg")},
         }) {
        Result r = Reg(args);
        EXPECT_EQ(r.code, 1) << args[0] << " " << args[1];
        EXPECT_NE(r.err.find("unable to find"), std::string::npos) << r.err;
    }
    struct stat st {};
    // The failed export must not leave an empty file behind.
    EXPECT_NE(stat(File("x.reg").c_str(), &st), 0);
}

// Goes from the smallest deletion to the largest: one value, the default value, the remaining
// values, then the key. The handle opened early stays in use, so it also shows that deletions are
// seen without reopening.
TEST_F(RegToolTest, DeleteNeedsFAndTakesWhatItNames) {
    ASSERT_EQ(Reg({"add", "HKCU\\D\\Sub", "/v", "s", "/d", "1"}).code, 0);
    for (const char* v : {"a", "b"}) ASSERT_EQ(Reg({"add", "HKCU\\D", "/v", v, "/d", v}).code, 0);
    ASSERT_EQ(Reg({"add", "HKCU\\D", "/ve", "/d", "d"}).code, 0);

    Result r = Reg({"delete", "HKCU\\D", "/v", "a"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("/f"), std::string::npos);

    TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("D", false));
    EXPECT_EQ(Reg({"delete", "HKCU\\D", "/v", "A", "/f"}).code, 0);
    // The empty name is the default value. It comes last because it was added after a and b.
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"b", ""}));
    EXPECT_EQ(Reg({"delete", "HKCU\\D", "/ve", "/f"}).code, 0);
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"b"}));
    ASSERT_EQ(Reg({"add", "HKCU\\D", "/v", "c", "/d", "c"}).code, 0);
    EXPECT_EQ(Reg({"delete", "HKCU\\D", "/va", "/f"}).code, 0);
    EXPECT_TRUE(reg.GetValueNames().empty());
    EXPECT_TRUE(KeyExists(RootKey::CurrentUser, "D\\Sub"));  // /va leaves subkeys

    // A root is refused even with /f.
    EXPECT_EQ(Reg({"delete", "HKCU", "/f"}).code, 1);
    // The key was created as D, so deletion ignores case as well.
    EXPECT_EQ(Reg({"delete", "HKCU\\d", "/f"}).code, 0);
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "D"));
}

// Exports a tree, checks the text, deletes the tree, imports the file and compares the store with
// its earlier state. The values are picked for the writer's special forms: a negative number,
// quotes and backslashes, line breaks with a NUL, an empty name, and binary data too long for one
// line.
TEST_F(RegToolTest, ExportImportRoundTrip) {
    {
        TRegistry reg(RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\CrossWord Zemble\\Tarvix\\Language", true));
        reg.WriteInteger("MainLanguage", 7);
        reg.WriteInteger("Negative", -4347);
        reg.WriteString("Path", "C:\\Program Files\\\"quoted\"\\");
        reg.WriteString("Euro \x80", "\x80\xC4\x81");  // 0x81 has no character but survives
        // The length 10 keeps the NUL and the x after it. With a line break inside, this value
        // must be exported as hex(1).
        reg.WriteString("Lines", std::string("one\r\ntwo\0x", 10));
        reg.WriteString("", "default");
        // Sixty bytes take 179 characters with their commas, so the data must be continued over
        // several lines.
        reg.WriteBinary("Bytes", std::string(60, '\xAB'));
        // The leading backslash makes the path start at the root. Without it the name would be
        // looked up below the Language key that is open.
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\CrossWord Zemble\\CDROM\\Install", true));
        reg.WriteString("VersionDate", "2003-01-05");
    }
    // Walks the tree with its own stack and records paths, names, types and data. A missing key
    // ends the walk, so the result is empty once the tree has been deleted. Order counts in the
    // comparison, so the import must also restore the order of keys and values.
    auto snapshot = [] {
        std::vector<std::string> lines;
        std::vector<std::string> stack{"SOFTWARE\\CrossWord Zemble"};
        while (!stack.empty()) {
            std::string path = stack.back();
            stack.pop_back();
            TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
            if (!reg.OpenKey("\\" + path, false)) return lines;
            lines.push_back("[" + reg.CurrentPath() + "]");
            for (const auto& v : reg.ReadValues())
                lines.push_back(v.name + "=" + std::to_string(static_cast<int>(v.type)) + ":" +
                                v.data);
            for (const auto& k : reg.GetKeyNames()) stack.push_back(path + "\\" + k);
        }
        return lines;
    };
    const std::vector<std::string> before = snapshot();

    const std::string file = File("zemble.reg");
    Result r = Reg({"export", "HKLM\\SOFTWARE\\CrossWord Zemble", file});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = testsupport::ReadHostFile(file);
    // rfind with position 0 tests how the text begins. The key has no values of its own and still
    // gets its line.
    EXPECT_EQ(text.rfind("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\CrossWord Zemble]\n", 0), 0u)
        << text;
    // The needles begin with a line break where a line's start matters, so a match inside other
    // text does not count. The dword ffffef05 is -4347, and the final 00 of "Lines" is the closing
    // NUL that the writer adds.
    for (const char* line :
         {"\n\"MainLanguage\"=dword:00000007\n", "\n\"Negative\"=dword:ffffef05\n",
          "\n\"Path\"=\"C:\\\\Program Files\\\\\\\"quoted\\\"\\\\\"\n",
          "\n\"Euro \xE2\x82\xAC\"=\"\xE2\x82\xAC\xC3\x84\xC2\x81\"\n", "\n@=\"default\"\n",
          "\n\"Lines\"=hex(1):6f,6e,65,0d,0a,74,77,6f,00,78,00\n", "\n\"Bytes\"=hex:ab,ab,",
          ",\\\n  ab,ab,"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // Without /y an existing file stays.
    r = Reg({"export", "HKLM\\SOFTWARE\\CrossWord Zemble\\CDROM", file});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(testsupport::ReadHostFile(file), text);
    EXPECT_EQ(Reg({"export", "HKLM\\SOFTWARE\\CrossWord Zemble\\CDROM", File("c.reg"), "/y"}).code,
              0);

    ASSERT_EQ(Reg({"delete", "HKLM\\SOFTWARE\\CrossWord Zemble", "/f"}).code, 0);
    // Makes sure the comparison after the import cannot succeed on leftovers.
    ASSERT_TRUE(snapshot().empty());
    r = Reg({"import", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RegToolTest, ImportReadsTheWindowsEditorsFiles) {
    // Windows-1252 bytes (not UTF-8), CRLF, comments, continued hex, hex(N), deletions.
    const std::string file = File("win.reg");
    // The byte C4 followed by "r" is not valid UTF-8, which switches the whole file to
    // Windows-1252. "Old" and the key Gone are created and then deleted in the same file, so the
    // changes must be applied in file order.
    testsupport::WriteHostFile(
        file,
        "REGEDIT4\r\n\r\n; set up\r\n[HKEY_CURRENT_USER\\Gone]\r\n\"x\"=\"1\"\r\n"
        "[HKEY_CURRENT_USER\\Imp\\\xC4rger]\r\n"
        "\"Name\"=\"M\xFCller\"\r\n"
        "\"Old\"=\"drop me\"\r\n"
        "\"Old\"=-\r\n"
        "\"Bin\"=hex:01,02,\\\r\n  03,0a\r\n"
        "\"Str\"=hex(1):41,42,00\r\n"
        "\"Num\"=hex(4):0a,00,00,00\r\n"
        "\"Expand\"=hex(2):25,00\r\n"
        "  \"Spaced\" = dword:1\r\n"
        "[-HKEY_CURRENT_USER\\Gone]\r\n");
    Result r = Reg({"import", file});
    ASSERT_EQ(r.code, 0) << r.err;
    TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
    // Asks with the small letter (E4) for a key that the file spells with the capital one (C4).
    ASSERT_TRUE(reg.OpenKey("Imp\\\xE4rger", false));
    EXPECT_EQ(reg.ReadString("Name"), "M\xFCller");
    EXPECT_FALSE(reg.ValueExists("Old"));
    // These bytes come from two lines, the first ending in a backslash.
    EXPECT_EQ(reg.ReadBinary("Bin"), std::string("\x01\x02\x03\x0a"));
    EXPECT_EQ(reg.ReadString("Str"), "AB");
    EXPECT_EQ(reg.ReadInteger("Num"), 10);
    // A type without a form of its own is kept as binary. Its closing NUL stays, unlike that of
    // the hex(1) string above.
    EXPECT_EQ(reg.ReadBinary("Expand"), std::string("\x25\x00", 2));
    EXPECT_EQ(reg.ReadInteger("Spaced"), 1);
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "Gone"));
}

TEST_F(RegToolTest, MalformedFileImportsNothing) {
    const std::string good = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Partial]\n\"ok\"=\"1\"\n";
    struct Case {
        std::string text;
        std::string lineNo;  // expected in the message; empty: none
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"REGEDIT5\n[HKEY_CURRENT_USER\\Partial]\n", ""},
        {"\xFF\xFEREGEDIT4", ""},
        {"REGEDIT4\n\"early\"=\"1\"\n", "line 2"},
        {good + "\"bad\"=\"C:\\dir\"\n", "line 5"},
        {good + "\"open\"=\"no end\n", "line 5"},
        {good + "\"after\"=\"x\" junk\n", "line 5"},
        {good + "noquote=\"x\"\n", "line 5"},
        {good + "\"n\"=dword:123456789\n", "line 5"},
        {good + "\"n\"=dword:xyz\n", "line 5"},
        {good + "\"n\"=hex:1,2g\n", "line 5"},
        {good + "\"n\"=hex(4):01,02\n", "line 5"},
        {good + "\"n\"=hex:01,\\\n[HKEY_CURRENT_USER\\x]\n", "line 6"},
        {good + "\"n\"=word:1\n", "line 5"},
        {good + "[HKEY_USERS\\x]\n", "line 5"},
        {good + "[HKEY_CURRENT_USER\\x\n", "line 5"},
        {good + "[-HKEY_CURRENT_USER]\n", "line 5"},
        {good + "\"n\"=\"\xE4\xB8\xAD\"\n", "line 5"},  // UTF-8 outside Windows-1252
    };
    for (const Case& c : cases) {
        const std::string file = File("bad.reg");
        testsupport::WriteHostFile(file, c.text);
        Result r = Reg({"import", file});
        EXPECT_EQ(r.code, 1) << c.text;
        EXPECT_NE(r.err.find("ERROR"), std::string::npos) << c.text;
        if (!c.lineNo.empty()) {
            EXPECT_NE(r.err.find(c.lineNo), std::string::npos) << r.err;
        }
        EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "Partial")) << c.text;
    }
    // A file that does not exist fails the same way, by exit code and not by an exception.
    EXPECT_EQ(Reg({"import", File("missing.reg")}).code, 1);
}

TEST_F(RegToolTest, ImportFailingHalfwayLeavesNothing) {
    // The parser accepts the file; the store refuses the second key (a name too
    // long for it), and the first key must not stay behind.
    const std::string file = File("half.reg");
    testsupport::WriteHostFile(file,
                               "REGEDIT4\n[HKEY_CURRENT_USER\\First]\n\"a\"=\"1\"\n"
                               "[HKEY_CURRENT_USER\\" +
                                   std::string(300, 'k') + "]\n\"b\"=\"2\"\n");
    Result r = Reg({"import", file});
    EXPECT_EQ(r.code, 1);
    // The small n matters: the parser's own message says "Nothing was imported" with a capital. A
    // match therefore shows that the failure came from the writing stage, whose first key had to
    // be rolled back.
    EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "First"));
}

// Tries the names by both ways in, the command line and a file, as a key and as a value. The valid
// value "ok" in the files must not be written either.
TEST_F(RegToolTest, NamesWithControlCharactersAreRefusedWithNothingWritten) {
    const std::vector<std::string> badNames = {"line\nbreak", "cr\rhere", "tab\there",
                                               std::string("nul\0x", 5)};
    for (const std::string& bad : badNames) {
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"add", "HKCU\\Ctl\\" + bad},
                 {"add", "HKCU\\Ctl", "/v", bad, "/d", "x"},
             }) {
            Result r = Reg(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find("control character"), std::string::npos) << r.err;
        }
        // A REGEDIT4 line cannot hold a line break, but NUL, CR and tab get in.
        if (bad.find('\n') != std::string::npos) continue;
        for (const std::string& text :
             {"REGEDIT4\n[HKEY_CURRENT_USER\\Ctl]\n\"ok\"=\"1\"\n[HKEY_CURRENT_USER\\" + bad +
                  "]\n",
              "REGEDIT4\n[HKEY_CURRENT_USER\\Ctl]\n\"ok\"=\"1\"\n\"" + bad + "\"=\"x\"\n"}) {
            testsupport::WriteHostFile(File("ctl.reg"), text);
            Result r = Reg({"import", File("ctl.reg")});
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
        }
    }
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "Ctl"));
}

// A store written before such names were refused still exports, without them.
TEST_F(RegToolTest, ExportNeverFailsOnWhatTheStoreHolds) {
    ASSERT_EQ(Reg({"add", "HKCU\\Old\\Fine", "/v", "good", "/d", "kept"}).code, 0);
    ASSERT_EQ(Reg({"add", "HKCU\\Old\\Bad"}).code, 0);
    // Closes the tool's own connection before the database is changed from outside; the next
    // command opens it again.
    platform::CloseRegistry();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((FPrefix.Path() + "/registry.db").c_str(), &db), SQLITE_OK);
    // The tool refuses such names, so they are put in by SQL. The column uname holds the
    // upper-case form of the name, so both columns are changed together to keep the row
    // consistent. char(10) is a line feed, and char(13, 10) a CR and a line feed.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE keys SET name = 'Bad' || char(10) || 'Key', uname = 'BAD' || "
                           "char(10) || 'KEY' WHERE uname = 'BAD';"
                           "INSERT INTO vals(key, name, uname, type, data) SELECT id, 'two' || "
                           "char(13, 10) || 'lines', 'TWO' || char(13, 10) || 'LINES', 1, 'x' "
                           "FROM keys WHERE uname = 'FINE';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Result r = Reg({"export", "HKCU\\Old", File("old.reg")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("WARNING"), std::string::npos);
    // The warning shows the line feed as \x0A, so a damaged name cannot break the message over two
    // lines.
    EXPECT_NE(r.err.find("Bad\\x0AKey"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("two\\x0D\\x0Alines"), std::string::npos) << r.err;
    // What was written imports again, with every sound value.
    testsupport::TempPrefix fresh;
    // The second prefix brings an empty store, so what is found afterwards came from the file.
    r = Reg({"import", File("old.reg")});
    ASSERT_EQ(r.code, 0) << r.err;
    TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("Old\\Fine", false));
    EXPECT_EQ(reg.ReadString("good"), "kept");
    // One value means that the one with the broken name was left out and not written under an
    // altered name.
    EXPECT_EQ(reg.ListValues().size(), 1u);
}

// Export, import into an empty prefix, export again: the same file, for every
// kind of name and value the store can hold.
TEST_F(RegToolTest, Regedit4RoundTripIsExact) {
    // everyByte has all 256 values and serves as data, where NUL and line breaks are allowed.
    // everyPrintable leaves out the control characters below 20 and 7F, which leaves 223
    // characters that can also stand in names.
    std::string everyByte, everyPrintable;
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    for (int c = 0x20; c < 256; ++c)
        if (c != 0x7F) everyPrintable += static_cast<char>(c);
    {
        TRegistry reg(RootKey::CurrentUser);
        ASSERT_TRUE(reg.OpenKey("RT", true));
        reg.WriteString("", "");
        reg.WriteString("@", "at");
        reg.WriteString(everyPrintable.substr(0, 200), everyPrintable);
        reg.WriteString("every byte", everyByte);
        // Together with the next value this checks that the reader removes just the NUL the writer
        // added and keeps those that belong to the string.
        reg.WriteString("ends in NUL", std::string("x\0", 2));
        reg.WriteString("only NUL", std::string(1, '\0'));
        reg.WriteString("quotes", "\"\\\"\\");
        reg.WriteString("blanks", "  lead and trail\t ");
        reg.WriteBinary("empty binary", "");
        reg.WriteBinary("every byte binary", everyByte);
        // The limits must survive the way through unsigned hex: -1 is written as ffffffff and
        // INT32_MIN as 80000000.
        for (int32_t n : {0, 1, -1, INT32_MIN, INT32_MAX})
            reg.WriteInteger("int " + std::to_string(n), n);
        // Names that look like syntax of the file: brackets, a leading dash, a semicolon, blanks
        // at both ends. They are harmless because they follow the root name inside the outer
        // brackets.
        for (const std::string& key :
             {std::string("]bracket]"), std::string("-dash"), std::string(" spaced "),
              std::string(";semi"), std::string("[x]"), everyPrintable.substr(0, 92),
              everyPrintable.substr(93, 100)}) {
            ASSERT_TRUE(reg.OpenKey("\\RT\\" + key, true)) << key;
            reg.WriteString("k", key);
        }
    }
    const std::string first = File("first.reg"), second = File("second.reg");
    // The second pass exports the root itself. By then both files exist, hence the /y.
    for (const char* key : {"HKCU\\RT", "HKCU"}) {
        Result r = Reg({"export", key, first, "/y"});
        ASSERT_EQ(r.code, 0) << r.err;
        // Lives until the end of the loop body, so a pass imports into a store of its own.
        testsupport::TempPrefix empty;
        r = Reg({"import", first});
        ASSERT_EQ(r.code, 0) << r.err;
        r = Reg({"export", key, second, "/y"});
        ASSERT_EQ(r.code, 0) << r.err;
        // Comparing whole files also catches a changed order or spelling, which a comparison of
        // values might miss.
        EXPECT_EQ(testsupport::ReadHostFile(second), testsupport::ReadHostFile(first)) << key;
    }
}

TEST_F(RegToolTest, DamagedStoreMakesEveryVerbFail) {
    ASSERT_TRUE(platform::RegistryTransaction([] {
                    TRegistry reg(RootKey::CurrentUser);
                    if (!reg.OpenKey("Many", true)) throw platform::ERegistryException("");
                    // 510 values make the file large enough for the damage below to fall well
                    // inside it; one transaction keeps this quick.
                    for (int i = 0; i < 510; ++i)
                        reg.WriteString("v" + std::to_string(i), "some text");
                }).Ok());
    // Closing first brings the data into the main file and makes the next command read it from
    // disk again.
    platform::CloseRegistry();
    const std::string db = FPrefix.Path() + "/registry.db";
    std::string bytes = testsupport::ReadHostFile(db);
    ASSERT_GT(bytes.size(), 8 * 4096u);
    // Overwrites the bytes from 12288 up to 20480. The start of the file stays as it was, so it
    // still opens as an SQLite database and the damage has to be found by checking.
    for (size_t i = 3 * 4096; i < 5 * 4096; ++i) bytes[i] = '\x5A';
    testsupport::WriteHostFile(db, bytes);

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"query", "HKCU\\Many", "/s"},
             {"query", "HKCU", "/s"},
             {"query", "HKCU\\Many"},
             {"export", "HKCU", File("x.reg")},
             {"add", "HKCU\\Many", "/v", "new", "/d", "x"},
         }) {
        Result r = Reg(args);
        EXPECT_EQ(r.code, 1) << args[0];
        // Output must not begin before the damage is noticed; part of a listing would look like a
        // complete answer.
        EXPECT_TRUE(r.out.empty()) << r.out.substr(0, 200);
        EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
    }
    struct stat st {};
    // The export must fail before it creates its file.
    EXPECT_NE(stat(File("x.reg").c_str(), &st), 0);
}

TEST_F(RegToolTest, NonRegularFilesAreRefusedOrWrittenInto) {
    ASSERT_EQ(Reg({"add", "HKCU\\F", "/v", "x", "/d", "1"}).code, 0);
    const std::string fifo = File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes to the FIFO and /dev/zero has no end, so an import that simply read them would
    // hang or keep growing. The third input is a directory.
    for (const std::string& input : {fifo, std::string("/dev/zero"), FPrefix.Scratch()}) {
        Result r = Reg({"import", input});
        EXPECT_EQ(r.code, 1) << input;
        EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
    }
    // A device is written into and stays a device; a FIFO nobody reads is refused.
    EXPECT_EQ(Reg({"export", "HKCU\\F", "/dev/null", "/y"}).code, 0);
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // With no reader, an ordinary blocking open for writing would wait for one and the test would
    // not finish.
    Result r = Reg({"export", "HKCU\\F", fifo, "/y"});
    EXPECT_EQ(r.code, 1);
    // lstat looks at the path itself. If the export had replaced the file by renaming, a regular
    // file would be here.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Writing to /dev/full fails as on a full disk, and the message must carry the system's
    // reason.
    r = Reg({"export", "HKCU\\F", "/dev/full", "/y"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("No space"), std::string::npos) << r.err;
}

// What only whole processes show: the close at exit, and standard output on a
// full device.
TEST_F(RegToolTest, ProcessesLeaveAWholeStoreAndReportWriteErrors) {
    const std::string reg = std::string(ZEMBLE_BIN_DIR) + "/reg";
    // Three processes in turn, so each has to open the store that the one before it closed.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(testsupport::RunProgram({reg, "add", "HKCU\\P", "/v", "v" + std::to_string(i),
                                           "/d", std::to_string(i)})
                      .status,
                  0);
    const std::string db = FPrefix.Path() + "/registry.db";
    struct stat st {};
    // SQLite removes the -wal file when the last connection closes properly. If it is still there,
    // a process ended without closing the store.
    EXPECT_NE(stat((db + "-wal").c_str(), &st), 0) << "a WAL was left behind";
    testsupport::TempPrefix copy;
    // Copies the main file alone. Values that existed only in a WAL would be missing from the
    // query that follows.
    testsupport::WriteHostFile(copy.Path() + "/registry.db", testsupport::ReadHostFile(db));
    const std::string out = File("out.txt");
    ASSERT_EQ(testsupport::RunProgram({reg, "query", "HKCU\\P"}, out).status, 0);
    EXPECT_EQ(testsupport::ReadHostFile(out),
              "\nHKEY_CURRENT_USER\\P\n    v0    REG_SZ    0\n    v1    REG_SZ    1\n"
              "    v2    REG_SZ    2\n\n");

    // The short text waits in the stream's buffer, so the failure appears at the flush in RunReg.
    // The verb itself succeeded, and the status must still be 1.
    testsupport::ProgramRun run =
        testsupport::RunProgram({reg, "query", "HKCU", "/s"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("could not be written"), std::string::npos) << run.err;
}

}  // namespace
