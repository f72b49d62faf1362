/*
 * Runs the version record through a temporary prefix: the default, three records written and read
 * back, and damaged ones that must be refused.
 */
#include "platform/Version.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Prefix.h"
#include "platform/testsupport/TempPrefix.h"

using namespace platform;

TEST(VersionTest, DefaultsToNt51AndKeepsTheRecord) {
    testsupport::TempPrefix temp;
    // Starts from zeros, so the values checked below must have been written by the call.
    OsVersion v{0, 0, 0};
    ASSERT_TRUE(GetVersionEx(v));
    EXPECT_EQ(v.platformId, kPlatformWin32NT);
    EXPECT_EQ(v.major, 5);
    EXPECT_EQ(v.minor, 1);

    for (const OsVersion set : {OsVersion{1, 4, 0}, OsVersion{1, 4, 10}, OsVersion{2, 6, 1}}) {
        ASSERT_TRUE(SetVersionRecord(set).Ok());
        OsVersion got;
        ASSERT_TRUE(GetVersionEx(got));
        EXPECT_EQ(got.platformId, set.platformId);
        EXPECT_EQ(got.major, set.major);
        EXPECT_EQ(got.minor, set.minor);
    }
    EXPECT_EQ(testsupport::ReadHostFile(PrefixDir() + "/version"), "2 6 1\n");
}

TEST(VersionTest, ADamagedRecordFails) {
    testsupport::TempPrefix temp;
    // In order: nothing, a number too few, a word for a number, trailing text and a negative
    // platform.
    for (const char* bad : {"", "1 4", "x 4 0", "1 4 0 extra", "-1 4 0"}) {
        testsupport::WriteHostFile(PrefixDir() + "/version", bad);
        OsVersion v;
        EXPECT_FALSE(GetVersionEx(v)) << bad;
    }
    std::filesystem::remove(PrefixDir() + "/version");
    // A directory in the record's place passes stat but yields no numbers, and a file cannot be
    // renamed over it, so both calls must fail.
    std::filesystem::create_directory(PrefixDir() + "/version");
    OsVersion v;
    EXPECT_FALSE(GetVersionEx(v));
    EXPECT_FALSE(SetVersionRecord(OsVersion{}).Ok());
}
