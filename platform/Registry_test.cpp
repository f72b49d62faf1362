/*
 * Drives the registry accessor against real SQLite store files, one temporary prefix per test, and
 * checks names, types, access rights, deletion, transactions and what happens when the store is
 * locked, foreign, removed or damaged. Creating a TempPrefix makes it the current one, and the
 * first accessor call under it creates and seeds the store unless registry.db is already there.
 * Tests that plant their own registry.db or PATH must therefore do so before that first call.
 * Several tests fork to act as a second program, or open the same file with plain sqlite3 to hold
 * a lock or a snapshot. The durability tests copy registry.db alone into a new prefix and read it
 * back through the accessor.
 */
#include "platform/Registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/testsupport/TempPrefix.h"

namespace {

using platform::ERegistryException;
using platform::RegAccess;
using platform::RegDataType;
using platform::RootKey;
using platform::TRegistry;

// PATH for the life of a test, so the seeded associations see only chosen viewers.
class ScopedPath {
  public:
    explicit ScopedPath(const std::string& value) {
        // The old value is copied before setenv, because the pointer from getenv need not survive
        // a change of the variable.
        if (const char* old = std::getenv("PATH")) FOld = old;
        setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", FOld.c_str(), 1); }

  private:
    std::string FOld;
};

// The execute bit is what makes the file count as a viewer: the seeding tests write xdg-open
// without it and expect no association.
void MakeExecutable(const std::string& path) {
    testsupport::WriteHostFile(path, "#!/bin/sh\n");
    chmod(path.c_str(), 0755);
}

// Reads a key's unnamed default value by a path from the root. The markers keep a missing key
// apart from a key without a default value; ReadString alone would throw for an absent value.
std::string ReadDefault(RootKey root, const std::string& key) {
    TRegistry reg(root, RegAccess::Read);
    if (!reg.OpenKey(key, false)) return "<missing key>";
    if (!reg.ValueExists("")) return "<missing value>";
    return reg.ReadString("");
}

// GoogleTest builds a new fixture object for each test, so FPrefix gives every test body a store
// of its own and nothing written by one test is seen by the next.
class RegistryTest : public ::testing::Test {
  protected:
    testsupport::TempPrefix FPrefix;
};

TEST_F(RegistryTest, NewStoreHoldsTheMachineValues) {
    TRegistry lm(RootKey::LocalMachine, RegAccess::Read);
    ASSERT_TRUE(lm.OpenKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", false));
    EXPECT_EQ(lm.ReadString("ProgramFilesDir"), "C:\\Program Files");
    EXPECT_TRUE(lm.KeyExists("Fonts"));
    // The leading backslash starts again at the root; without it the path would be looked up below
    // CurrentVersion, where the accessor stands now.
    ASSERT_TRUE(lm.OpenKey("\\SOFTWARE\\MICROSOFT\\OLE", false));
    EXPECT_EQ(lm.ReadString("EnableDCOM"), "Y");

    TRegistry cu(RootKey::CurrentUser, RegAccess::Read);
    ASSERT_TRUE(
        cu.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", false));
    std::string programs = cu.ReadString("Programs");
    // The user's name in the middle differs between machines, so only the beginning and the end
    // are compared; rfind with position 0 can match at the start only.
    EXPECT_EQ(programs.rfind("C:\\users\\", 0), 0u) << programs;
    EXPECT_TRUE(programs.ends_with("\\Start Menu\\Programs")) << programs;
    EXPECT_EQ(cu.ReadString("Fonts"), "C:\\windows\\Fonts");
}

TEST(RegistrySeed, AssociationsOnlyForViewersThatExist) {
    testsupport::TempPrefix prefix;
    MakeExecutable(prefix.Scratch() + "/bin/xchm");
    testsupport::WriteHostFile(prefix.Scratch() + "/bin/xdg-open", "not executable");
    // PATH must be replaced before the first ReadDefault, because that call creates the store and
    // the seeding looks for viewers only then.
    ScopedPath path(prefix.Scratch() + "/bin");

    EXPECT_EQ(ReadDefault(RootKey::ClassesRoot, ".chm"), "chm.file");
    // Expected Windows form of the host path: drive Z: stands for the host's root, so /tmp/p/bin
    // becomes Z:\tmp\p\bin.
    std::string winBin = "Z:" + prefix.Scratch() + "/bin";
    std::replace(winBin.begin(), winBin.end(), '/', '\\');
    EXPECT_EQ(ReadDefault(RootKey::ClassesRoot, "chm.file\\shell\\open\\command"),
              "\"" + winBin + "\\xchm\" \"%1\"");
    // xdg-open is on the PATH but not executable, so neither the extension key nor the class key
    // it would point to may exist.
    EXPECT_EQ(ReadDefault(RootKey::ClassesRoot, ".htm"), "<missing key>");
    EXPECT_EQ(ReadDefault(RootKey::ClassesRoot, "htmlfile"), "<missing key>");
}

TEST(RegistrySeed, NoViewerNoAssociation) {
    testsupport::TempPrefix prefix;
    ScopedPath path(prefix.Scratch());
    EXPECT_EQ(ReadDefault(RootKey::ClassesRoot, ".chm"), "<missing key>");
    EXPECT_EQ(ReadDefault(RootKey::ClassesRoot, ".htm"), "<missing key>");
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstCase) {
    TRegistry reg(RootKey::LocalMachine);
    // The byte C4 is the Windows-1252 capital of E4, so both spellings give the same uname and
    // find one row. The hex escape ends at the r, which is no hex digit.
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\CrossWord Zemble\\\xC4rger", true));  // Ärger
    reg.WriteString("MainValue", "one");
    reg.WriteString("MAINVALUE", "two");  // the same value; its name keeps "MainValue"

    TRegistry other(RootKey::LocalMachine, RegAccess::Read);
    ASSERT_TRUE(other.OpenKey("software\\CROSSWORD ZEMBLE\\\xE4RGER", false));  // ärger
    // CurrentPath is built from the stored names, not from the spelling passed to OpenKey.
    EXPECT_EQ(other.CurrentPath(), "SOFTWARE\\CrossWord Zemble\\\xC4rger");
    EXPECT_EQ(other.GetValueNames(), std::vector<std::string>{"MainValue"});
    EXPECT_EQ(other.ReadString("mainvalue"), "two");
    ASSERT_TRUE(other.OpenKey("\\Software", false));
    EXPECT_EQ(other.CurrentPath(), "SOFTWARE");
}

TEST_F(RegistryTest, ValuesKeepTheirType) {
    TRegistry reg(RootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("Types", true));
    reg.WriteString("Text", "12");
    reg.WriteInteger("Number", -4347);
    // The length is given because the first byte is a NUL; without it the string would be empty. A
    // binary value must come back with its NUL and its high bytes unchanged.
    const std::string bytes("\x00\xFF\x80q", 4);
    reg.WriteBinary("Bytes", bytes);
    reg.WriteString("Euro", "\x80 5");  // Windows-1252 euro sign, stored as UTF-8

    EXPECT_EQ(reg.ReadString("Text"), "12");
    EXPECT_EQ(reg.ReadInteger("Number"), -4347);
    EXPECT_EQ(reg.ReadBinary("Bytes"), bytes);
    EXPECT_EQ(reg.ReadString("Euro"), "\x80 5");
    EXPECT_EQ(reg.GetDataType("Number"), RegDataType::Integer);
    EXPECT_EQ(reg.GetDataType("Nothing"), RegDataType::None);

    // Typed reads do not convert: the text "12" is not an integer, and an absent value throws as a
    // wrong type does. GetDataType is the way to ask first, with None for an absent value.
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Bytes"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Nothing"), ERegistryException);

    // A write replaces the type with the value.
    reg.WriteInteger("Text", 12);
    EXPECT_EQ(reg.ReadInteger("Text"), 12);
    EXPECT_THROW(reg.ReadString("Text"), ERegistryException);
}

TEST_F(RegistryTest, KeysOpenRelativeToTheCurrentOne) {
    TRegistry reg(RootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("A", true));
    ASSERT_TRUE(reg.OpenKey("B\\\\C\\", true));  // empty parts are skipped
    EXPECT_EQ(reg.CurrentPath(), "A\\B\\C");
    EXPECT_FALSE(reg.OpenKey("Missing", false));
    EXPECT_EQ(reg.CurrentPath(), "A\\B\\C");  // a failed open keeps the current key
    ASSERT_TRUE(reg.OpenKey("\\A", false));
    EXPECT_EQ(reg.CurrentPath(), "A");
    EXPECT_TRUE(reg.KeyExists("B\\C"));
    // 256 characters is one more than kMaxKeyNameLength allows. OpenKey answers false even with
    // the create flag, while writes report trouble by throwing.
    EXPECT_FALSE(reg.OpenKey(std::string(256, 'k'), true));

    // Roots are separate trees.
    TRegistry lm(RootKey::LocalMachine);
    EXPECT_FALSE(lm.OpenKey("A", false));
}

TEST_F(RegistryTest, ReadAccessNeitherCreatesNorWrites) {
    {
        TRegistry writer(RootKey::LocalMachine);
        ASSERT_TRUE(writer.OpenKey("SOFTWARE\\Kept", true));
        writer.WriteString("v", "x");
    }
    TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
    // With read access the create flag has no effect: a missing key is not made and the open
    // fails, while the same flag on the existing key below opens it normally.
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\New", true));
    EXPECT_FALSE(reg.CreateKey("SOFTWARE\\New"));
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Kept", true));
    EXPECT_EQ(reg.ReadString("v"), "x");
    EXPECT_THROW(reg.WriteString("v", "y"), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue("v"));
    EXPECT_FALSE(reg.DeleteKey("\\SOFTWARE\\Kept"));
    EXPECT_EQ(reg.ReadString("v"), "x");
    // Asked through a second, writable accessor, so the answer comes from the store and not from
    // the state of the refused one.
    EXPECT_FALSE(TRegistry(RootKey::LocalMachine).KeyExists("SOFTWARE\\New"));
}

TEST_F(RegistryTest, DeleteKeyTakesTheWholeSubtree) {
    TRegistry reg(RootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("Top\\Mid\\Leaf", true));
    reg.WriteString("deep", "1");
    ASSERT_TRUE(reg.OpenKey("\\Top", false));
    reg.WriteInteger("shallow", 1);
    ASSERT_TRUE(reg.OpenKey("\\Top\\Zed", true));
    ASSERT_TRUE(reg.OpenKey("\\Top\\alpha", true));
    reg.CloseKey();

    ASSERT_TRUE(reg.OpenKey("Top", false));
    // Keys are listed in alphabetical order without regard to case. They were created as Mid, Zed,
    // alpha, and plain byte order would put alpha last.
    EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{"alpha", "Mid", "Zed"}));

    // This accessor keeps the id of a key that the other one is about to delete with its parent.
    TRegistry holder(RootKey::CurrentUser);
    ASSERT_TRUE(holder.OpenKey("Top\\Mid\\Leaf", false));

    reg.CloseKey();
    EXPECT_TRUE(reg.DeleteKey("top"));
    EXPECT_FALSE(reg.KeyExists("Top"));
    EXPECT_FALSE(reg.DeleteKey("Top"));
    EXPECT_FALSE(reg.DeleteKey(""));  // the root stays
    EXPECT_FALSE(reg.DeleteKey("\\"));

    // An accessor still at a deleted key finds nothing and cannot write there.
    EXPECT_FALSE(holder.ValueExists("deep"));
    // PutValue and CreateChild look for the key's id before they insert, so an accessor left at a
    // deleted key cannot leave rows that belong to no key. The write throws; the open returns
    // false.
    EXPECT_THROW(holder.WriteString("deep", "2"), ERegistryException);
    EXPECT_FALSE(holder.OpenKey("Below", true));

    // Recreating gives an empty key.
    ASSERT_TRUE(reg.OpenKey("Top\\Mid\\Leaf", true));
    EXPECT_TRUE(reg.GetValueNames().empty());
}

TEST_F(RegistryTest, DeleteValueAndValueOrder) {
    TRegistry reg(RootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("Order", true));
    // Unlike keys, values are listed in the order they were first written. The empty name is the
    // key's default value and takes its place in that order like the others.
    for (const char* name : {"zeta", "Alpha", "", "mid"}) reg.WriteString(name, name);
    reg.WriteString("ALPHA", "again");  // rewriting keeps the place
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"zeta", "Alpha", "", "mid"}));
    EXPECT_TRUE(reg.DeleteValue("ZETA"));
    EXPECT_FALSE(reg.DeleteValue("zeta"));
    EXPECT_TRUE(reg.DeleteValue(""));
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"Alpha", "mid"}));
}

TEST_F(RegistryTest, TransactionWritesAllOrNothing) {
    EXPECT_FALSE(platform::RegistryTransaction([] {
                     TRegistry reg(RootKey::LocalMachine);
                     // A failing ASSERT returns from the lambda only, not from the test, so the
                     // transaction's status must be checked outside as well.
                     ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Tx\\Deep", true));
                     reg.WriteString("a", "1");
                     throw std::runtime_error("bad line");
                 }).Ok());
    // The keys made by OpenKey belong to the transaction too, so the rollback removes Tx and Deep
    // along with the value.
    EXPECT_FALSE(TRegistry(RootKey::LocalMachine).KeyExists("SOFTWARE\\Tx"));

    EXPECT_TRUE(platform::RegistryTransaction([] {
                    TRegistry reg(RootKey::LocalMachine);
                    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Tx", true));
                    reg.WriteString("a", "1");
                    // A failing inner part is undone alone.
                    EXPECT_FALSE(platform::RegistryTransaction([&] {
                                     // The inner transaction runs as a savepoint of the outer one:
                                     // its rollback drops b but keeps a, and the outer one can go
                                     // on to write c and commit.
                                     reg.WriteString("b", "2");
                                     throw ERegistryException("inner");
                                 }).Ok());
                    reg.WriteString("c", "3");
                }).Ok());
    TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Tx", false));
    EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"a", "c"}));
}

// Waits for a child and returns its exit status (or -1).
int WaitChild(pid_t pid) {
    int status = 0;
    // A child killed by a signal has no exit status and also gives -1, so a crash cannot pass for
    // the expected 0.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kValues = 1000;
    {
        // The key is made before the fork, so the children open it without the create flag and can
        // count a failed open as an error.
        TRegistry reg(RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Race", true));
    }
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A pipe reports its end only when every copy of the write end is closed. Each child
            // must drop its inherited copy, or it would wait for itself.
            close(gate[1]);
            char c;
            if (read(gate[0], &c, 1) != 0) _exit(3);  // both start when the gate closes
            int failures = 0;
            for (int i = 0; i < kValues; ++i) {
                try {
                    // A fresh accessor per write, as the programs use them.
                    TRegistry reg(RootKey::LocalMachine);
                    if (!reg.OpenKey("SOFTWARE\\Race", false)) {
                        ++failures;
                        continue;
                    }
                    reg.WriteInteger("p" + std::to_string(p) + "_" + std::to_string(i), i);
                    // Both processes keep rewriting this one value, so they compete for the same
                    // row as well as for the write lock.
                    reg.WriteInteger("Shared", p);
                } catch (...) {
                    ++failures;
                }
            }
            // _exit skips the exit handlers inherited from the test program; the child reports
            // through its status alone.
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    // Closing the last write end gives both children the end of file they wait for, and they start
    // together.
    close(gate[1]);
    for (pid_t pid : children) EXPECT_EQ(WaitChild(pid), 0);

    TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Race", false));
    std::vector<std::string> names = reg.GetValueNames();
    // 1000 values from each process and the one they share: 2001 names. A lost write would make
    // the list shorter.
    EXPECT_EQ(names.size(), static_cast<size_t>(2 * kValues + 1));
    // Every 97th value is compared, from 0 to 970, so eleven per process; the count above already
    // covers the rest.
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kValues; i += 97)
            EXPECT_EQ(reg.ReadInteger("p" + std::to_string(p) + "_" + std::to_string(i)), i);
}

class BrokenStoreTest : public RegistryTest {
  protected:
    // SetUp runs after FPrefix is built and before the test body, so the unusable file lies in
    // place before any accessor looks for a store.
    void SetUp() override {
        testsupport::WriteHostFile(FPrefix.Path() + "/registry.db",
                                   std::string(8192, '\x5A') + "not a database");
    }
};

TEST_F(BrokenStoreTest, ReadersFailWritersLoseTheirWrites) {
    TRegistry reg(RootKey::LocalMachine);
    EXPECT_FALSE(reg.OpenKey("SOFTWARE", false));
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\New", true));
    EXPECT_FALSE(reg.ValueExists("x"));
    EXPECT_THROW(reg.ReadString("x"), ERegistryException);
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
    EXPECT_TRUE(reg.GetKeyNames().empty());
    // Even a transaction that does nothing must fail: without a usable store there is nothing to
    // begin it on.
    EXPECT_FALSE(platform::RegistryTransaction([] {}).Ok());
    // The garbage stays as it was: nothing overwrote the user's file.
    EXPECT_EQ(testsupport::ReadHostFile(FPrefix.Path() + "/registry.db").size(), 8192u + 14u);
}

// The work is done in a child so that pointing descriptor 2 at a file does not redirect the test
// program's own messages. Exit status 3 means that the redirection itself failed.
TEST_F(BrokenStoreTest, OneLineOnStandardErrorPerProcess) {
    const std::string errFile = FPrefix.Scratch() + "/stderr.txt";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 2) < 0) _exit(3);
        // Five rounds with a failing open and a failing write each; the ten failures together may
        // print only one line.
        for (int i = 0; i < 5; ++i) {
            TRegistry reg(RootKey::LocalMachine);
            reg.OpenKey("SOFTWARE", true);
            try {
                reg.WriteString("x", "y");
            } catch (const ERegistryException&) {
            }
        }
        _exit(0);
    }
    ASSERT_EQ(WaitChild(pid), 0);
    std::string text = testsupport::ReadHostFile(errFile);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("registry.db"), std::string::npos) << text;
}

TEST_F(RegistryTest, ForeignDatabaseIsNotUsed) {
    // A valid SQLite file of another program must neither be used nor changed.
    {
        TRegistry reg(RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("SOFTWARE", false));
    }
    const std::string db = FPrefix.Path() + "/registry.db";
    // The store's connection from the block above is still kept, so the next accessor must also
    // notice that the path now names another file. The -wal and -shm files go too, so that the new
    // database does not start beside the old one's journal.
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((db + suffix).c_str());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // sqlite3_open alone writes nothing; the table turns the file into a real database with a
    // header and a schema that are not the registry's.
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE t(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    TRegistry reg(RootKey::LocalMachine);
    EXPECT_FALSE(reg.OpenKey("SOFTWARE", false));
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
}

TEST_F(RegistryTest, ALockedStoreIsWaitedForOnceNotForEveryWrite) {
    // Another program holds a write transaction (sqlite3 registry.db 'BEGIN
    // IMMEDIATE;'): the first write waits the full time and fails; the writes
    // after it fail quickly, until one gets through again.
    TRegistry reg(RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Held", true));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((FPrefix.Path() + "/registry.db").c_str(), &other), SQLITE_OK);
    const auto lock = [&] {
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    };
    // The busy handler sleeps through the program's clock, so with this one the ten seconds are
    // added up in TotalSlept and the test does not really wait.
    platform::ManualClock clock;
    platform::SetClock(&clock);
    // A window that waits with the write keeps painting.
    int paints = 0;
    platform::SetRegistryWaitHandler([&] { ++paints; });
    lock();
    EXPECT_THROW(reg.WriteString("a", "1"), ERegistryException);
    // The whole of kBusyTimeoutMs, spent by one write.
    EXPECT_EQ(clock.TotalSlept(), 10000u);
    // More than 50 calls in 10000 ms means less than 200 ms between two of them on average, often
    // enough for a window to stay alive.
    EXPECT_GT(paints, 50);
    // The handler refers to the local paints, so it is removed before the test ends.
    platform::SetRegistryWaitHandler(nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_THROW(reg.WriteInteger("b", i), ERegistryException);
    // Each of the ten later writes may wait at most kBusyAfterLockMs, so the total stays within
    // 10000 + 10 * 300 = 13000 ms.
    EXPECT_LE(clock.TotalSlept(), 10000u + 10 * 300u);
    // The read works although the other connection still holds its write transaction: in WAL mode
    // a writer does not block readers.
    EXPECT_FALSE(reg.ValueExists("a")) << "nothing written";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // This write commits, which clears FLockMet and brings back the full wait that the next locked
    // write is measured against.
    reg.WriteString("a", "1");
    const uint64_t before = clock.TotalSlept();
    lock();
    EXPECT_THROW(reg.WriteString("a", "2"), ERegistryException);
    EXPECT_EQ(clock.TotalSlept() - before, 10000u) << "a write that got through restores the wait";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The clock is a local object, so the global pointer to it is reset before it goes out of
    // scope.
    platform::SetClock(nullptr);
    EXPECT_EQ(reg.ReadString("a"), "1");
}

TEST_F(RegistryTest, RemovedStoreIsCreatedAgain) {
    {
        TRegistry reg(RootKey::CurrentUser);
        ASSERT_TRUE(reg.OpenKey("Gone", true));
    }
    const std::string db = FPrefix.Path() + "/registry.db";
    // The files vanish under a connection that is still open. On Linux it could go on using the
    // deleted file, so the store has to compare the path's device and inode with those it opened.
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((db + suffix).c_str());
    TRegistry reg(RootKey::CurrentUser);
    EXPECT_FALSE(reg.KeyExists("Gone"));
    TRegistry lm(RootKey::LocalMachine, RegAccess::Read);
    EXPECT_TRUE(lm.OpenKey("SOFTWARE\\MICROSOFT\\OLE", false));  // seeded again
}

// Copies a file byte for byte (the user's backup of registry.db alone).
void CopyHostFile(const std::string& from, const std::string& to) {
    testsupport::WriteHostFile(to, testsupport::ReadHostFile(from));
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

TEST_F(RegistryTest, StoreFileAloneHoldsEveryCommittedValue) {
    constexpr int kValues = 510;
    // Seventeen commits of thirty values each.
    for (int k = 0; k < 17; ++k) {
        ASSERT_TRUE(platform::RegistryTransaction([&] {
                        TRegistry reg(RootKey::CurrentUser);
                        if (!reg.OpenKey("Backup\\K" + std::to_string(k), true))
                            throw ERegistryException("");
                        // Key k takes every seventeenth number: K3 gets 3, 20, 37 and so on up to
                        // 496, thirty values in all. readAll finds the key again as i % 17.
                        for (int i = k; i < kValues; i += 17)
                            reg.WriteInteger("v" + std::to_string(i), i);
                    }).Ok());
    }
    const std::string db = FPrefix.Path() + "/registry.db";
    // While the connection is still open: registry.db alone is already whole.
    testsupport::TempPrefix copy;
    // The copy must be in place before the next accessor call. The new prefix is already current,
    // and a call without the file would create and seed a fresh store there.
    CopyHostFile(db, copy.Path() + "/registry.db");
    // Counts the values that are present with the right number, in whichever prefix is current
    // when it is called; the same lambda therefore checks both copies.
    auto readAll = [] {
        int found = 0;
        for (int i = 0; i < kValues; ++i) {
            TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
            if (reg.OpenKey("Backup\\K" + std::to_string(i % 17), false) &&
                reg.ValueExists("v" + std::to_string(i)) &&
                reg.ReadInteger("v" + std::to_string(i)) == i)
                ++found;
        }
        return found;
    };
    EXPECT_EQ(readAll(), kValues);  // the copy's prefix is the current one
    // Closing the last connection to a WAL database folds the log into the main file and deletes
    // it, which the next check relies on.
    platform::CloseRegistry();
    EXPECT_FALSE(Exists(copy.Path() + "/registry.db-wal"));

    // A process that ends leaves no WAL behind: losing one can lose nothing.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child inherits the copy as its current prefix and has to switch back to the first
        // store before it opens anything.
        setenv("ZEMBLE_PREFIX", FPrefix.Path().c_str(), 1);
        TRegistry reg(RootKey::CurrentUser);
        bool ok = reg.OpenKey("Backup", true);
        try {
            reg.WriteString("Last", "written by a child");
        } catch (...) {
            ok = false;
        }
        std::exit(ok ? 0 : 1);  // exit, not _exit: the close at exit is what is tested
    }
    ASSERT_EQ(WaitChild(pid), 0);
    // The child's setenv did not reach this process, whose prefix is still the copy, so the switch
    // is made here again.
    setenv("ZEMBLE_PREFIX", FPrefix.Path().c_str(), 1);
    platform::CloseRegistry();
    EXPECT_FALSE(Exists(db + "-wal"));
    testsupport::TempPrefix second;
    CopyHostFile(db, second.Path() + "/registry.db");
    EXPECT_EQ(readAll(), kValues);
    TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("Backup", false));
    EXPECT_EQ(reg.ReadString("Last"), "written by a child");
}

TEST_F(RegistryTest, DeferredCheckpointsKeepEveryCommitAndFoldItInAtTheEnd) {
    // Each call is a transaction of its own, so three calls make three commits; only the
    // checkpoints after them are put off, not the commits.
    const auto write = [](const std::string& name, int value) {
        return platform::RegistryTransaction([&] {
                   TRegistry reg(RootKey::CurrentUser);
                   if (!reg.OpenKey("Run", true)) throw ERegistryException("");
                   reg.WriteInteger(name, value);
               })
            .Ok();
    };
    const auto read = [](const std::string& name) {
        TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
        // -1 stands for a missing key or value; the numbers written here are 0, 1, 2 and 7, so it
        // cannot be mistaken for one of them.
        return reg.OpenKey("Run", false) && reg.ValueExists(name) ? reg.ReadInteger(name) : -1;
    };
    const std::string db = FPrefix.Path() + "/registry.db";
    {
        platform::ScopedDeferredCheckpoint run;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(write("v" + std::to_string(i), i));
        // Another program sees every commit; one that dies before its run ends
        // (no checkpoint, no close) loses none of its own.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            platform::ScopedDeferredCheckpoint childRun;
            const bool ok = read("v2") == 2 && write("child", 7);
            // _exit runs neither the destructor of childRun nor the close at exit, so the child's
            // value is left committed in the WAL only.
            _exit(ok ? 0 : 1);
        }
        ASSERT_EQ(WaitChild(pid), 0);
        EXPECT_TRUE(Exists(db + "-wal"));
        EXPECT_EQ(read("child"), 7);
    }
    // The run has ended and the connection is still open: registry.db alone
    // holds every value.
    testsupport::TempPrefix copy;
    // The end of the block above destroyed run, and that did the one checkpoint. Only registry.db
    // is copied, so a value still waiting in the WAL would be missing here.
    CopyHostFile(db, copy.Path() + "/registry.db");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(read("v" + std::to_string(i)), i);
    // The checkpoint copies the whole WAL, whichever process wrote it, so the child's commit is in
    // the file as well.
    EXPECT_EQ(read("child"), 7);
}

TEST_F(RegistryTest, AReaderHoldingTheCheckpointLosesNothing) {
    // Another program reads while this one writes: the checkpoint after the
    // write cannot copy the WAL past the reader's snapshot; the value is still
    // committed, and the next write (or the close) brings it into registry.db.
    {
        TRegistry reg(RootKey::CurrentUser);
        ASSERT_TRUE(reg.OpenKey("Held", true));
    }
    const std::string db = FPrefix.Path() + "/registry.db";
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &reader), SQLITE_OK);
    // BEGIN alone takes no snapshot; the SELECT does. The transaction then stays open and holds
    // the snapshot until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM keys;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    TRegistry reg(RootKey::CurrentUser);
    ASSERT_TRUE(reg.OpenKey("Held", false));
    reg.WriteString("during", "the read");
    EXPECT_TRUE(Exists(db + "-wal"));
    ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(reader);
    // The reader is gone, so the checkpoint after this write copies the frames left by the earlier
    // one together with its own.
    reg.WriteString("after", "the read");
    testsupport::TempPrefix copy;
    CopyHostFile(db, copy.Path() + "/registry.db");
    TRegistry fromCopy(RootKey::CurrentUser, RegAccess::Read);
    ASSERT_TRUE(fromCopy.OpenKey("Held", false));
    EXPECT_EQ(fromCopy.ReadString("during"), "the read");
    EXPECT_EQ(fromCopy.ReadString("after"), "the read");
}

TEST_F(RegistryTest, NamesWithControlCharactersAreRefusedEverywhere) {
    // The NUL case needs its explicit length of 5; built from the literal alone, the string would
    // end at "nul" and be a valid name.
    for (const std::string& bad :
         {std::string("line\nbreak"), std::string("carriage\rreturn"), std::string("nul\0x", 5),
          std::string("tab\there"), std::string("del\x7F")}) {
        TRegistry reg(RootKey::CurrentUser);
        EXPECT_FALSE(reg.OpenKey("Parent\\" + bad, true));
        EXPECT_FALSE(reg.CreateKey(bad));
        ASSERT_TRUE(reg.OpenKey("Parent", true));
        EXPECT_THROW(reg.WriteString(bad, "x"), ERegistryException);
        EXPECT_THROW(reg.WriteInteger(bad, 1), ERegistryException);
        EXPECT_THROW(reg.WriteBinary(bad, "x"), ERegistryException);
        EXPECT_TRUE(reg.ListKeyNames().empty());
        // The list is empty in the first round and holds data from the second on, since each round
        // writes that value at its end. Any other name would be a refused write that got through.
        for (const platform::RegValue& v : reg.ListValues()) EXPECT_EQ(v.name, "data");
        // Data may hold anything.
        reg.WriteString("data", bad);
        EXPECT_EQ(reg.ReadString("data"), bad);
    }
}

TEST_F(RegistryTest, DamagedStoreIsReportedNotReadAsASmallerOne) {
    {
        ASSERT_TRUE(platform::RegistryTransaction([] {
                        TRegistry reg(RootKey::CurrentUser);
                        if (!reg.OpenKey("Big", true)) throw ERegistryException("");
                        // 510 strings of 40 characters spread the key over many pages, so that
                        // damage in the middle of the file has something to hit.
                        for (int i = 0; i < 510; ++i)
                            reg.WriteString("value" + std::to_string(i), std::string(40, 'x'));
                    }).Ok());
    }
    EXPECT_TRUE(platform::CheckRegistry().Ok());
    // The close folds the WAL into registry.db and drops the connection with its cached pages;
    // otherwise reads could still be answered from memory after the file is changed.
    platform::CloseRegistry();
    // Overwrite a stretch of pages in the middle of the file, past the header.
    const std::string db = FPrefix.Path() + "/registry.db";
    std::string bytes = testsupport::ReadHostFile(db);
    ASSERT_GT(bytes.size(), 8 * 4096u);
    // The first 12288 bytes and the last 4096 stay as they were, so the file still opens as a
    // database and the damage shows only when the pages between are read.
    for (size_t i = 3 * 4096; i < bytes.size() - 4096; ++i) bytes[i] = static_cast<char>(i * 7);
    testsupport::WriteHostFile(db, bytes);

    EXPECT_FALSE(platform::CheckRegistry().Ok());
    TRegistry reg(RootKey::CurrentUser, RegAccess::Read);
    bool reported = false;
    try {
        // An open that returns false leaves reported unset and fails the test: a damaged store
        // must not pass for one in which the key is simply absent. Only the full list or an
        // exception will do.
        if (reg.OpenKey("Big", false)) {
            std::vector<platform::RegValue> values = reg.ListValues();
            reported = values.size() == 510u;  // damage elsewhere: the whole answer
        }
    } catch (const ERegistryException&) {
        reported = true;
    }
    EXPECT_TRUE(reported);
    // Stricter than the read above: here the status must be a failure with a message, even if the
    // lambda got all 510 values and threw nothing.
    const platform::Status snapshot = platform::RegistrySnapshot([] {
        TRegistry r(RootKey::CurrentUser, RegAccess::Read);
        if (!r.OpenKey("Big", false)) throw ERegistryException("gone");
        if (r.ListValues().size() != 510u) throw ERegistryException("short");
    });
    EXPECT_FALSE(snapshot.Ok());
    EXPECT_FALSE(snapshot.Message().empty());
}

TEST(RegistryRoots, ParseAndName) {
    // Short and long names are accepted in any case; an unsupported root and an empty name give
    // nullopt, not a default root.
    EXPECT_EQ(platform::ParseRootKey("hklm"), RootKey::LocalMachine);
    EXPECT_EQ(platform::ParseRootKey("HKEY_CURRENT_USER"), RootKey::CurrentUser);
    EXPECT_EQ(platform::ParseRootKey("Hkcr"), RootKey::ClassesRoot);
    EXPECT_EQ(platform::ParseRootKey("HKU"), std::nullopt);
    EXPECT_EQ(platform::ParseRootKey(""), std::nullopt);
    EXPECT_STREQ(platform::RootKeyName(RootKey::ClassesRoot), "HKEY_CLASSES_ROOT");
}

}  // namespace
