#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/Registry.h"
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

Result Reg(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = regtool::RunReg(args, out, err);
    return {code, out.str(), err.str()};
}

class RegToolTest : public ::testing::Test {
  protected:
    std::string File(const std::string& name) const { return FPrefix.Scratch() + "/" + name; }
    bool KeyExists(RootKey root, const std::string& path) {
        return TRegistry(root, RegAccess::Read).KeyExists(path);
    }
    testsupport::TempPrefix FPrefix;
};

TEST_F(RegToolTest, AddThenQueryPrintsLikeWindows) {
    ASSERT_EQ(Reg({"add", "HKLM\\SOFTWARE\\Test", "/v", "Name", "/d", "C:\\x y"}).code, 0);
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

    r = Reg({"query", "HKLM\\SOFTWARE\\Test", "/v", "count"});
    EXPECT_EQ(r.out, "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\Test\n    Count    REG_DWORD    0x1f\n\n");

    TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Test", false));
    EXPECT_EQ(reg.ReadInteger("Count"), 31);
    EXPECT_EQ(reg.ReadBinary("Bytes"), std::string("\x00\xff\x10", 3));
}

TEST_F(RegToolTest, QueryRecursive) {
    ASSERT_EQ(Reg({"add", "HKCU\\T\\A", "/v", "x", "/d", "1"}).code, 0);
    ASSERT_EQ(Reg({"add", "HKCU\\T\\B", "/v", "x", "/t", "REG_DWORD", "/d", "2"}).code, 0);
    Result r = Reg({"query", "HKCU\\T", "/v", "X", "/s"});
    EXPECT_EQ(r.out,
              "\nHKEY_CURRENT_USER\\T\\A\n    x    REG_SZ    1\n"
              "\nHKEY_CURRENT_USER\\T\\B\n    x    REG_DWORD    0x2\n"
              "\nEnd of search: 2 match(es) found.\n");
}

TEST_F(RegToolTest, CommandLineIsUtf8) {
    ASSERT_EQ(
        Reg({"add", "HKCU\\\xC3\x84rger", "/v", "\xE2\x82\xAC", "/d", "\xC3\xA9t\xC3\xA9"}).code,
        0);
    TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("\xE4rger", false));  // ärger in Windows-1252, any case
    EXPECT_EQ(reg.CurrentPath(), "\xC4rger");
    EXPECT_EQ(reg.ReadString("\x80"), "\xE9t\xE9");
    Result r = Reg({"query", "HKCU\\\xC3\xA4RGER"});
    EXPECT_EQ(
        r.out,
        "\nHKEY_CURRENT_USER\\\xC3\x84rger\n    \xE2\x82\xAC    REG_SZ    \xC3\xA9t\xC3\xA9\n\n");
}

TEST_F(RegToolTest, AddOverAnExistingValueNeedsF) {
    ASSERT_EQ(Reg({"add", "HKCU\\K", "/v", "v", "/d", "old"}).code, 0);
    Result r = Reg({"add", "HKCU\\K", "/v", "V", "/t", "REG_DWORD", "/d", "5"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("/f"), std::string::npos) << r.err;
    TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("K", false));
    EXPECT_EQ(reg.ReadString("v"), "old");

    EXPECT_EQ(Reg({"add", "HKCU\\K", "/v", "V", "/t", "REG_DWORD", "/d", "5", "/f"}).code, 0);
    EXPECT_EQ(reg.ReadInteger("v"), 5);
    EXPECT_EQ(Reg({"add", "HKCU\\K"}).code, 0);  // an existing key alone is fine
}

TEST_F(RegToolTest, BadInputIsRefusedAndWritesNothing) {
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
        EXPECT_TRUE(r.out.empty()) << line << r.out;
    }
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "New"));
}

TEST_F(RegToolTest, MissingKeysAndValuesAreErrors) {
    ASSERT_EQ(Reg({"add", "HKCU\\Here", "/v", "a", "/d", "1"}).code, 0);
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
    EXPECT_NE(stat(File("x.reg").c_str(), &st), 0);
}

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
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"b", ""}));
    EXPECT_EQ(Reg({"delete", "HKCU\\D", "/ve", "/f"}).code, 0);
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"b"}));
    ASSERT_EQ(Reg({"add", "HKCU\\D", "/v", "c", "/d", "c"}).code, 0);
    EXPECT_EQ(Reg({"delete", "HKCU\\D", "/va", "/f"}).code, 0);
    EXPECT_TRUE(reg.GetValueNames().empty());
    EXPECT_TRUE(KeyExists(RootKey::CurrentUser, "D\\Sub"));  // /va leaves subkeys

    EXPECT_EQ(Reg({"delete", "HKCU", "/f"}).code, 1);
    EXPECT_EQ(Reg({"delete", "HKCU\\d", "/f"}).code, 0);
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "D"));
}

TEST_F(RegToolTest, ExportImportRoundTrip) {
    {
        TRegistry reg(RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\CrossWord Zemble\\Tarvix\\Language", true));
        reg.WriteInteger("MainLanguage", 7);
        reg.WriteInteger("Negative", -4347);
        reg.WriteString("Path", "C:\\Program Files\\\"quoted\"\\");
        reg.WriteString("Euro \x80", "\x80\xC4\x81");  // 0x81 has no character but survives
        reg.WriteString("Lines", std::string("one\r\ntwo\0x", 10));
        reg.WriteString("", "default");
        reg.WriteBinary("Bytes", std::string(60, '\xAB'));
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\CrossWord Zemble\\CDROM\\Install", true));
        reg.WriteString("VersionDate", "2003-01-05");
    }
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
    EXPECT_EQ(text.rfind("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\CrossWord Zemble]\n", 0), 0u)
        << text;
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
    ASSERT_TRUE(snapshot().empty());
    r = Reg({"import", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RegToolTest, ImportReadsTheWindowsEditorsFiles) {
    // Windows-1252 bytes (not UTF-8), CRLF, comments, continued hex, hex(N), deletions.
    const std::string file = File("win.reg");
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
    ASSERT_TRUE(reg.OpenKey("Imp\\\xE4rger", false));
    EXPECT_EQ(reg.ReadString("Name"), "M\xFCller");
    EXPECT_FALSE(reg.ValueExists("Old"));
    EXPECT_EQ(reg.ReadBinary("Bin"), std::string("\x01\x02\x03\x0a"));
    EXPECT_EQ(reg.ReadString("Str"), "AB");
    EXPECT_EQ(reg.ReadInteger("Num"), 10);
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
    EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
    EXPECT_FALSE(KeyExists(RootKey::CurrentUser, "First"));
}

}  // namespace
