/*
 * Runs font loading against a temporary prefix and configuration home, using a copy of an
 * installed system font. One test follows a loaded font through to fontconfig's own tools; the
 * other checks that a folder is listed once and that refused files leave the configuration as it
 * was.
 */
#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Prefix.h"
#include "platform/testsupport/TempPrefix.h"
#include "platform/testsupport/TempXdg.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here also skips the test body, so no test runs without its font.
        if (!fs::exists(kSystemFont)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
        FFonts = PrefixDir() + "/drive_c/windows/Fonts";
        fs::create_directories(FFonts);
        fs::copy_file(kSystemFont, FFonts + "/techncln.ttf");
    }
    // Members are constructed before SetUp runs, so both temporary environments exist by the time
    // it asks for PrefixDir().
    testsupport::TempPrefix FTemp;
    testsupport::TempXdg FXdg;
    std::string FFonts;
};

TEST_F(FontsTest, LoadedFontIsFoundByFontconfig) {
    EXPECT_EQ(AddFontResource("C:\\windows\\Fonts\\techncln.ttf"), 1);
    EXPECT_EQ(FontConfigFile(),
              FXdg.ConfigHome() + "/fontconfig/conf.d/60-crossword-zemble-fonts.conf");
    const std::string conf = testsupport::ReadHostFile(FontConfigFile());
    EXPECT_NE(conf.find("<dir>" + FFonts + "</dir>"), std::string::npos) << conf;

    const std::string fcCache = testsupport::FindProgram("fc-cache");
    const std::string fcList = testsupport::FindProgram("fc-list");
    // The checks above need no tools and have already counted; only the lookup through fontconfig
    // is skipped.
    if (fcCache.empty() || fcList.empty()) GTEST_SKIP() << "fontconfig's tools are not installed";
    // The cache is built for the new folder before fc-list is asked for its files.
    const auto cache = testsupport::RunProgram({fcCache, FFonts});
    EXPECT_EQ(cache.exitCode, 0) << cache.output;
    const auto list = testsupport::RunProgram({fcList, ":", "file"});
    EXPECT_NE(list.output.find(FFonts + "/techncln.ttf"), std::string::npos) << list.output;
    EXPECT_TRUE(fs::exists(FXdg.CacheHome() + "/fontconfig")) << "the cache stays in the test";
}

TEST_F(FontsTest, EachFolderIsListedOnceAndNonFontsAreRefused) {
    fs::copy_file(kSystemFont, FFonts + "/techncli.ttf");
    EXPECT_EQ(AddFontResource("C:\\windows\\Fonts\\techncln.ttf"), 1);
    EXPECT_EQ(AddFontResource("C:\\windows\\Fonts\\techncli.ttf"), 1);
    const std::string conf = testsupport::ReadHostFile(FontConfigFile());
    // The first and last match share a position only when there is no second entry, so the second
    // font of the folder added nothing.
    EXPECT_EQ(conf.find("<dir>"), conf.rfind("<dir>")) << conf;

    fs::create_directories(FTemp.Scratch() + "/other");
    testsupport::WriteHostFile(PrefixDir() + "/drive_c/other/readme.ttf", "not a font at all");
    // The name ends in .ttf, but the content decides.
    EXPECT_EQ(AddFontResource("C:\\other\\readme.ttf"), 0);
    EXPECT_EQ(AddFontResource("C:\\windows\\Fonts\\missing.ttf"), 0);
    EXPECT_EQ(AddFontResource("Q:\\techncln.ttf"), 0);
    // Comparing the whole text shows that none of the three refused calls rewrote the snippet.
    EXPECT_EQ(testsupport::ReadHostFile(FontConfigFile()), conf);
}

}  // namespace
