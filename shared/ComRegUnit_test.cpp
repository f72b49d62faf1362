/*
 * Checks the product registry store from both sides: values written through the shared functions
 * are read back with them or with a separate TRegistry accessor, and some are planted directly to
 * see how the functions treat them. The functions keep no state between calls, so what links the
 * steps of a test is the registry below its prefix. Missing, wrongly typed and unreadable data
 * must end in the caller's default, and a write that fails must not throw.
 */
#include "shared/ComRegUnit.h"

#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/testsupport/TempPrefix.h"

namespace {

using platform::RegAccess;
using platform::RootKey;
using platform::TRegistry;

class ComRegUnitTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so no test sees values another one
    // wrote; the empty-machine test depends on that.
    testsupport::TempPrefix FPrefix;
};

TEST_F(ComRegUnitTest, EmptyMachineGivesDefaultsAndCreatesNothing) {
    EXPECT_EQ(shared::ReadProductString("Tarvix", "Language", "DictLanguage"), "");
    EXPECT_EQ(
        shared::ReadProductInteger("Tarvix", "Language", "MainLanguage", shared::kSolverNotFound),
        -3454);
    // The fallback belongs to the caller and not to the product key: the same number comes back
    // for CDROM as for Tarvix.
    EXPECT_EQ(shared::ReadProductInteger("CDROM", "Install", "Path", shared::kSolverNotFound),
              -3454);
    // Readers walk the path without creating keys, so the reads above must leave no product key
    // behind.
    EXPECT_FALSE(TRegistry(RootKey::LocalMachine).KeyExists("SOFTWARE\\CrossWord Zemble"));
}

TEST_F(ComRegUnitTest, FirstWriteCreatesTheWholePath) {
    shared::WriteProductInteger("Tarvix", "Language", "MainLanguage", 7);
    shared::WriteProductString("CDROM", "Install", "Path", "D:\\");

    // Opens the full path in one step with an independent accessor, which shows that the
    // key-by-key walk of the writer built the same nested keys.
    TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\CrossWord Zemble\\Tarvix\\Language", false));
    EXPECT_EQ(reg.ReadInteger("MainLanguage"), 7);
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\CrossWord Zemble\\Tarvix\\Language");
    EXPECT_EQ(
        shared::ReadProductInteger("Tarvix", "Language", "MainLanguage", shared::kSolverNotFound),
        7);
    EXPECT_EQ(shared::ReadProductString("CDROM", "Install", "Path"), "D:\\");
    // Names ignore case.
    EXPECT_EQ(shared::ReadProductString("cdrom", "INSTALL", "path"), "D:\\");

    // The last writer wins.
    shared::WriteProductInteger("Tarvix", "Language", "MainLanguage", 6);
    EXPECT_EQ(
        shared::ReadProductInteger("Tarvix", "Language", "MainLanguage", shared::kSolverNotFound),
        6);
}

// Each program reads a missing value as its own not-found value.
TEST_F(ComRegUnitTest, EachProgramReadsMissingAsItsOwnValue) {
    EXPECT_EQ(
        shared::ReadProductInteger("Tarvix", "Dictionary", "DictionaryNo", shared::kSetupNotFound),
        -4347);
    EXPECT_EQ(
        shared::ReadProductInteger("Tarvix", "Dictionary", "DictionaryNo", shared::kSolverNotFound),
        -3454);
    // Once a value exists, the fallback passed by the caller plays no part.
    shared::WriteProductInteger("Tarvix", "Dictionary", "DictionaryNo", 4);
    EXPECT_EQ(
        shared::ReadProductInteger("Tarvix", "Dictionary", "DictionaryNo", shared::kSetupNotFound),
        4);
}

TEST_F(ComRegUnitTest, OtherTypeReadsAsMissing) {
    shared::WriteProductString("Tarvix", "Language", "MainLanguage", "7");
    shared::WriteProductInteger("Tarvix", "NumOfWords", "NumOfWords", 40);
    // The string "7" is not converted: the integer read fails and the result is -3454, not 7. In
    // the same way the integer 40 below reads as an empty string, not "40".
    EXPECT_EQ(
        shared::ReadProductInteger("Tarvix", "Language", "MainLanguage", shared::kSolverNotFound),
        shared::kSolverNotFound);
    EXPECT_EQ(shared::ReadProductString("Tarvix", "NumOfWords", "NumOfWords"), "");
    // A section that exists with the value missing.
    EXPECT_EQ(
        shared::ReadProductInteger("Tarvix", "Language", "HelpLanguage", shared::kSolverNotFound),
        shared::kSolverNotFound);
}

TEST_F(ComRegUnitTest, BrokenStoreReadsDefaultsAndWritesNothing) {
    // Overwrites the store with bytes that are no registry. The four writes that follow have no
    // checks of their own; an exception escaping from one of them would fail the test.
    testsupport::WriteHostFile(FPrefix.Path() + "/registry.db", std::string(4096, '\x01'));
    shared::WriteProductInteger("Tarvix", "Dictionary", "DictionaryNo", 3);
    shared::WriteProductString("Tarvix", "Font", "Name", "Arial");
    shared::WriteClassesDefault("Builder.Document", "CLSID", "{x}");
    shared::RegisterFont("Technical (TrueType)", "TECHNIC.TTF");
    EXPECT_EQ(
        shared::ReadProductInteger("Tarvix", "Dictionary", "DictionaryNo", shared::kSolverNotFound),
        shared::kSolverNotFound);
    EXPECT_EQ(shared::ReadProductString("Tarvix", "Font", "Name"), "");
}

TEST_F(ComRegUnitTest, WriteClassesDefaultSetsTheUnnamedValue) {
    // The subkey may hold several levels: it is handed to OpenKey as one piece, and both shell and
    // open are created.
    shared::WriteClassesDefault("Builder.Document", "shell\\open", "Open");
    shared::WriteClassesDefault("Builder.Document", "CLSID", "{1234}");
    TRegistry reg(RootKey::ClassesRoot, RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey("Builder.Document\\CLSID", false));
    EXPECT_EQ(reg.ReadString(""), "{1234}");
    // The leading backslash starts from the root again; without it the path would be looked up
    // below the CLSID key that is still open.
    ASSERT_TRUE(reg.OpenKey("\\Builder.Document\\shell\\open", false));
    EXPECT_EQ(reg.ReadString(""), "Open");
}

TEST_F(ComRegUnitTest, RegisterFontLeavesAnExistingEntryAlone) {
    const char* kFonts = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts";
    TRegistry fonts(RootKey::LocalMachine);
    ASSERT_TRUE(fonts.OpenKey(kFonts, false));  // every machine has it
    fonts.WriteString("Technical Italic (TrueType)", "MINE.TTF");
    fonts.WriteString("Empty (TrueType)", "");

    shared::RegisterFont("Technical (TrueType)", "TECHNIC.TTF");
    // Differs from the planted name only in case, so it must find that entry and leave MINE.TTF in
    // place.
    shared::RegisterFont("technical italic (truetype)", "TECHNICI.TTF");
    // An entry with an empty file name counts as not registered and is filled in.
    shared::RegisterFont("Empty (TrueType)", "EMPTY.TTF");
    EXPECT_EQ(fonts.ReadString("Technical (TrueType)"), "TECHNIC.TTF");
    EXPECT_EQ(fonts.ReadString("Technical Italic (TrueType)"), "MINE.TTF");
    EXPECT_EQ(fonts.ReadString("Empty (TrueType)"), "EMPTY.TTF");

    // Without the Fonts key nothing is created.
    fonts.CloseKey();
    ASSERT_TRUE(fonts.DeleteKey(kFonts));
    shared::RegisterFont("Technical (TrueType)", "TECHNIC.TTF");
    // RegisterFont opens the path without creating, so its walk stops at the missing Fonts key and
    // nothing is written.
    EXPECT_FALSE(fonts.KeyExists(kFonts));
}

}  // namespace
