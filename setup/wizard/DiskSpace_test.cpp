/*
 * Checks the space model from the registry and setup flags through to the displayed text, and the
 * free-space query against the host's own figures. The fixture gives each of its tests a temporary
 * prefix and a reset SetupState, then System and Programs set the two inputs of the need: what the
 * system has and what is chosen. The plain text tests use no prefix. Because SetupState is global,
 * a test that depends on a flag or the language has to set or reset it first.
 */
#include "setup/wizard/DiskSpace.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "platform/testsupport/TempPrefix.h"
#include "setup/wizard/SetupState.h"

namespace setup {
namespace {

// The prefix member is constructed before SetUp runs, so registry and drive calls in a test body
// land in the temporary prefix.
class DiskSpaceTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetSetupState(9); }

    // browser: .htm opens; chm: .chm opens; dcom: EnableDCOM value (nullptr: none).
    static void System(bool browser, bool chm, const char* dcom, platform::OsVersion version) {
        platform::TRegistry cr(platform::RootKey::ClassesRoot);
        for (auto [ext, type, on] :
             {std::tuple{".htm", "htmlfile", browser}, std::tuple{".chm", "chm.file", chm}}) {
            cr.CloseKey();
            // A failing ASSERT in this helper leaves only the helper; the calling test goes on
            // with the failure recorded.
            ASSERT_TRUE(cr.OpenKey(ext, true));
            cr.WriteString("", type);
            cr.CloseKey();
            ASSERT_TRUE(cr.OpenKey(std::string(type) + "\\shell\\open\\command", true));
            // An association is followed from the extension to its type and on to the type's open
            // command. Switching a component off keeps all these keys and empties the command, so
            // a mere key must not count as an association.
            cr.WriteString("", on ? "viewer \"%1\"" : "");
        }
        platform::TRegistry lm(platform::RootKey::LocalMachine);
        ASSERT_TRUE(lm.OpenKey("SOFTWARE\\Microsoft\\OLE", true));
        // Tests call System repeatedly in one prefix, so nullptr has to delete the value an
        // earlier call wrote.
        if (dcom)
            lm.WriteString("EnableDCOM", dcom);
        else
            lm.DeleteValue("EnableDCOM");
        ASSERT_TRUE(platform::SetVersionRecord(version).Ok());
    }

    static void Programs(bool solver, bool compactSolver, bool builder, bool drawer) {
        // CompactBuilder and CompactDrawer are not touched here and keep what the reset gave them;
        // the expected figures count both programs at full size.
        SetupState.InstallSolver = solver;
        SetupState.CompactSolver = compactSolver;
        SetupState.InstallBuilder = builder;
        SetupState.InstallDrawer = drawer;
    }

    testsupport::TempPrefix prefix;
};

// k95 and k98 differ only in the last number, so the Windows 95 check has to look at it.
constexpr platform::OsVersion kXp{2, 5, 1}, k95{1, 4, 0}, k98{1, 4, 10};

TEST_F(DiskSpaceTest, NeedsOfTheThreeSetupsWithAndWithoutTheComponentReserve) {
    struct Case {
        bool solver, compact, builder, drawer;
        double plain, reserve;
    };
    // Typical is 88 + 20 + 160 + 3 = 271, and 160 more with the reserve makes 431. The compact
    // solver alone is 3 + 3 = 6. The fifth row sets only the compact flag, which must add nothing.
    for (const Case& c : {Case{true, false, true, true, 271, 431},   // Typical
                          Case{true, true, true, true, 186, 346},    // Compact
                          Case{true, false, false, false, 91, 251},  // the solver alone
                          Case{true, true, false, false, 6, 166},    // compact solver alone
                          Case{false, true, false, false, 0, 0},     // nothing chosen
                          Case{false, false, false, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.plain);
        Programs(c.solver, c.compact, c.builder, c.drawer);
        System(true, true, "Y", kXp);
        EXPECT_DOUBLE_EQ(RequiredSpaceMb(), c.plain);
        // Only the browser is missing here, which is enough for the reserve on any Windows
        // version.
        System(false, true, "Y", kXp);
        EXPECT_DOUBLE_EQ(RequiredSpaceMb(), c.reserve);
    }
}

TEST_F(DiskSpaceTest, TheReserveOnWindows95DependsOnHelpAndDcom) {
    struct Case {
        bool chm;
        const char* dcom;
        platform::OsVersion version;
        double need;
    };
    // The browser is present throughout, so only help and DCOM can bring in the reserve. On
    // Windows 95 either one missing adds 160, and an absent EnableDCOM counts like "N"; the later
    // versions ignore both.
    for (const Case& c :
         {Case{true, "Y", k95, 271}, Case{true, "N", k95, 431}, Case{true, nullptr, k95, 431},
          Case{false, "Y", k95, 431}, Case{false, "N", k98, 271}, Case{false, nullptr, kXp, 271}}) {
        System(true, c.chm, c.dcom, c.version);
        EXPECT_DOUBLE_EQ(RequiredSpaceMb(), c.need)
            << c.chm << " " << (c.dcom ? c.dcom : "-") << " " << c.version.minor;
    }
}

TEST_F(DiskSpaceTest, CompactCompanionsShrinkByTheirReductions) {
    System(true, true, "Y", kXp);
    SetupState.CompactBuilder = true;
    SetupState.CompactDrawer = true;
    // Relies on the reset state having all three programs chosen and a full solver. The comparison
    // is near, not exact, because 10.3 has no exact binary form.
    EXPECT_NEAR(RequiredSpaceMb(), 88 + 9.7 + 105 + 3, 1e-9);
    EXPECT_EQ(RequiredSpaceText(), "206 Mb");  // 205.7
}

TEST(DiskSpaceText, KilobytesBelowTwoMegabytesAndHalvesToEven) {
    struct Case {
        double mb;
        const char* text;
    };
    // The last two are exact binary fractions, 0.5 and 1.5 Kb, so they are true ties: one goes
    // down to 0, the other up to 2.
    for (const Case& c :
         {Case{0, "0 Kb"}, Case{1.5, "1536 Kb"}, Case{1.9999, "2048 Kb"}, Case{2, "2 Mb"},
          Case{2.5, "2 Mb"}, Case{3.5, "4 Mb"}, Case{91, "91 Mb"}, Case{271, "271 Mb"},
          Case{0.00048828125, "0 Kb"}, Case{0.00146484375, "2 Kb"}}) {
        EXPECT_EQ(SpaceText(c.mb), c.text) << c.mb;
    }
}

TEST(DiskSpaceText, FreeSpaceAboveOneThousandMegabytesIsEnough) {
    ResetSetupState(9);
    EXPECT_EQ(FreeSpaceText(1000), "1000 Mb");
    EXPECT_EQ(FreeSpaceText(0), "0 Mb");
    // Language 29 has no word of its own and falls back to the English one.
    for (auto [language, word] : {std::pair{6, "Rigeligt"},
                                  {7, "Genug"},
                                  {10, "Suficiente"},
                                  {9, "Enough"},
                                  {29, "Enough"}}) {
        SetupState.SetupLanguage = language;
        EXPECT_EQ(FreeSpaceText(1001), word);
    }
}

double HostFreeBytes(const std::string& dir) {
    struct statvfs vfs;
    if (statvfs(dir.c_str(), &vfs) != 0) return -2;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize, which is the figure
    // to compare with the free bytes available to the caller.
    return static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
}

TEST_F(DiskSpaceTest, DrivesByNumberAndLetter) {
    const std::string driveC = platform::PrefixDir() + "/drive_c";
    const double free = HostFreeBytes(driveC);
    ASSERT_GT(free, 0);
    // Free space moves while the machine works; a megabyte of slack.
    EXPECT_NEAR(DriveFreeBytes(3), free, 1 << 20);
    EXPECT_EQ(DriveFreeBytes(17), -1);  // Q: is not mapped
    EXPECT_EQ(DriveFreeBytes(1), -1);   // nor A:

    SetupState.TargetDrive = 'C';
    const int upper = FreeSpaceMb();
    // nearbyint also rounds halves to even in the default rounding mode; the tolerance of 1 covers
    // space that changes between the two queries.
    EXPECT_NEAR(upper, std::nearbyint(free / 1048576.0), 1);
    SetupState.TargetDrive = 'c';  // a directory without a drive
    EXPECT_NEAR(FreeSpaceMb(), upper, 1);
    // The backslash becomes drive number 28 and then the root "\:\", which can't be queried, so
    // the result is 0.
    SetupState.TargetDrive = '\\';  // a network path
    EXPECT_EQ(FreeSpaceMb(), 0);
    SetupState.TargetDrive = 'Q';
    EXPECT_EQ(FreeSpaceMb(), 0);
}

TEST_F(DiskSpaceTest, DriveZeroIsTheCurrentDirectorysDrive) {
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(platform::PrefixDir() + "/drive_c");
    EXPECT_EQ(platform::GetCurrentDirectory(), "C:\\");
    EXPECT_NEAR(DriveFreeBytes(0), HostFreeBytes("."), 1 << 20);
    std::filesystem::current_path(old);
}

}  // namespace
}  // namespace setup
