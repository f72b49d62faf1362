// The injected faults of the file services and the registry, each as the code
// that meets it sees it. (Unreadable sources, read-only folders and a full disk
// during copies are in Files_test.cpp.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/FileFaults.h"
#include "platform/Files.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/testsupport/TempPrefix.h"

namespace {

namespace fs = std::filesystem;
using platform::ERegistryException;
using platform::RegAccess;
using platform::RootKey;
using platform::TRegistry;
using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

class FaultsTest : public ::testing::Test {
  protected:
    void SetUp() override { FC = platform::PrefixDir() + "/drive_c"; }
    testsupport::TempPrefix FPrefix;
    std::string FC;
};

TEST_F(FaultsTest, ACopyThatFailsLeavesTheTargetAsItWas) {
    WriteHostFile(FC + "/cd/a.txt", "new");
    WriteHostFile(FC + "/dest/a.txt", "old");
    platform::FileFaults faults;
    faults.failingCopies = {"C:\\DEST\\A.TXT", "C:\\dest\\b.txt"};
    platform::ScopedFileFaults fileFaults(faults);
    EXPECT_FALSE(platform::CopyFile("C:\\cd\\a.txt", "C:\\dest\\a.txt", false));
    EXPECT_FALSE(platform::CopyFile("C:\\cd\\a.txt", "C:\\dest\\b.txt", false));
    EXPECT_TRUE(platform::CopyFile("C:\\cd\\a.txt", "C:\\dest\\c.txt", false));
    fileFaults.Remove();
    EXPECT_EQ(ReadHostFile(FC + "/dest/a.txt"), "old");
    EXPECT_FALSE(fs::exists(FC + "/dest/b.txt"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(FC + "/dest")) ++entries;
    EXPECT_EQ(entries, 2u);  // a.txt and c.txt, no temporary
}

// Guards nest, and a guard's faults end with its scope however the scope is
// left, so a test that stops at a failed assertion leaves no fault behind.
TEST_F(FaultsTest, FaultsLastAsLongAsTheirGuard) {
    WriteHostFile(FC + "/cd/a.txt", "a");
    fs::create_directories(FC + "/dest");
    platform::FileFaults outer, inner;
    outer.failingCopies = {"C:\\dest\\outer.txt"};
    inner.failingCopies = {"C:\\dest\\inner.txt"};
    platform::RegistryFaults locked;
    locked.locked = true;
    const auto copies = [](const char* target) {
        return platform::CopyFile("C:\\cd\\a.txt", target, false);
    };
    {
        platform::ScopedFileFaults outerGuard(outer);
        [&] {
            platform::ScopedFileFaults innerGuard(inner);
            platform::ScopedRegistryFaults registryGuard(locked);
            EXPECT_FALSE(copies("C:\\dest\\inner.txt"));
            EXPECT_TRUE(copies("C:\\dest\\outer.txt"));  // the inner faults hold alone
            return;                                      // as an ASSERT_ that fails returns
        }();
        EXPECT_TRUE(copies("C:\\dest\\inner.txt"));
        EXPECT_FALSE(copies("C:\\dest\\outer.txt"));  // the outer ones are back
        outerGuard.Remove();
        outerGuard.Remove();  // once is enough
        EXPECT_TRUE(copies("C:\\dest\\outer.txt"));
    }
    TRegistry reg(RootKey::CurrentUser);
    EXPECT_TRUE(reg.OpenKey("Software\\AfterTheGuard", true));  // the store is no longer locked
}

// Without write bits a file is read-only for every user, root included, as on
// Windows: copies over it and deletes fail, and it stays as it was.
TEST_F(FaultsTest, AReadOnlyTargetIsNeitherOverwrittenNorDeleted) {
    WriteHostFile(FC + "/cd/a.txt", "new");
    WriteHostFile(FC + "/dest/a.txt", "old");
    ASSERT_TRUE(platform::SetFileAttributes("C:\\dest\\a.txt", platform::kAttrReadOnly));
    EXPECT_FALSE(platform::CopyFile("C:\\cd\\a.txt", "C:\\dest\\a.txt", false));
    EXPECT_FALSE(platform::DeleteFile("C:\\dest\\a.txt"));
    EXPECT_EQ(ReadHostFile(FC + "/dest/a.txt"), "old");
    ASSERT_TRUE(platform::SetFileAttributes("C:\\dest\\a.txt", platform::kAttrNormal));
    EXPECT_TRUE(platform::CopyFile("C:\\cd\\a.txt", "C:\\dest\\a.txt", false));
}

TEST_F(FaultsTest, AFileThatCannotBeOpenedForWriting) {
    fs::create_directories(FC + "/app");
    fs::create_directories(FC + "/locked");
    WriteHostFile(FC + "/locked/existing.log", "");
    platform::FileFaults faults;
    faults.unwritable = {"C:\\APP\\UnInst.inf"};
    faults.readOnlyFolders = {"C:\\locked\\"};
    platform::ScopedFileFaults fileFaults(faults);
    EXPECT_TRUE(platform::FileFaultRefusesWrite("C:\\app\\UnInst.inf"));  // folder: any case
    EXPECT_FALSE(platform::FileFaultRefusesWrite("C:\\app\\other.inf"));
    EXPECT_TRUE(platform::FileFaultRefusesWrite("C:\\locked\\new.log"));  // cannot be made
    EXPECT_FALSE(platform::FileFaultRefusesWrite("C:\\locked\\existing.log"));
    fileFaults.Remove();
    EXPECT_FALSE(platform::FileFaultRefusesWrite("C:\\app\\UnInst.inf"));
}

TEST_F(FaultsTest, ALockedRegistryFailsWritesAndKeepsReads) {
    {
        TRegistry reg(RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Locked", true));
        reg.WriteString("before", "kept");
    }
    platform::RegistryFaults faults;
    faults.locked = true;
    platform::ScopedRegistryFaults registryFaults(faults);
    TRegistry reg(RootKey::LocalMachine);
    EXPECT_TRUE(reg.OpenKey("SOFTWARE\\Locked", true));  // exists: nothing to write
    EXPECT_EQ(reg.ReadString("before"), "kept");
    try {
        reg.WriteString("during", "lost");
        ADD_FAILURE() << "a write went through a locked store";
    } catch (const ERegistryException& e) {
        EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(reg.OpenKey("\\SOFTWARE\\Locked\\New", true));
    EXPECT_FALSE(reg.DeleteValue("before"));
    const platform::Status status = platform::RegistryTransaction([] {});
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.Message().find("locked"), std::string::npos) << status.Message();
    registryFaults.Remove();
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Locked", false));
    EXPECT_FALSE(reg.ValueExists("during"));
    reg.WriteString("after", "written");
    EXPECT_EQ(reg.ReadString("after"), "written");
}

TEST_F(FaultsTest, ACorruptRegistryReadsAsDefaultsAndRefusesWrites) {
    {
        TRegistry reg(RootKey::LocalMachine);
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Damaged", true));
        reg.WriteInteger("n", 7);
    }
    platform::RegistryFaults faults;
    faults.corrupt = true;
    platform::ScopedRegistryFaults registryFaults(faults);
    TRegistry reg(RootKey::LocalMachine);
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Damaged", false));
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Damaged", true));
    EXPECT_FALSE(reg.ValueExists("n"));
    EXPECT_THROW(reg.ReadInteger("n"), ERegistryException);
    EXPECT_THROW(reg.WriteInteger("n", 8), ERegistryException);
    EXPECT_THROW(reg.ListKeyNames(), ERegistryException);
    EXPECT_TRUE(reg.GetKeyNames().empty());
    EXPECT_NE(platform::CheckRegistry().Message().find("malformed"), std::string::npos);
    registryFaults.Remove();
    EXPECT_TRUE(platform::CheckRegistry().Ok());
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Damaged", false));
    EXPECT_EQ(reg.ReadInteger("n"), 7);
}

}  // namespace
