/*
 * Checks the preferences at three levels: the pure conversions without a store, reading and
 * writing against a temporary registry, and the main window's menu handler together with the
 * saving when the window goes away. The store tests plant raw values with PutString and
 * PutInteger, run ReadSettings or WriteSettings, and look at the raw result with GetString, so the
 * stored format is checked and not just the round trip. One further test covers the dictionary
 * table, which needs no store.
 */
#include "solver/app/Settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <filesystem>

#include "platform/Prefix.h"
#include "platform/Registry.h"
#include "platform/testsupport/TempPrefix.h"
#include "solver/app/DictionarySelection.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

// Spelled out again here, so that changing the path in Settings.cpp alone makes the tests fail.
constexpr const char* kTarvix = "\\SOFTWARE\\CrossWord Zemble\\Tarvix\\";

// A failed ASSERT in a helper returns from the helper only: the test is marked as failed but
// carries on without the value.
void PutString(const char* section, const char* name, const std::string& value) {
    platform::TRegistry reg(platform::RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey(std::string(kTarvix) + section, true));
    reg.WriteString(name, value);
}

void PutInteger(const char* section, const char* name, int32_t value) {
    platform::TRegistry reg(platform::RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey(std::string(kTarvix) + section, true));
    reg.WriteInteger(name, value);
}

// The marker keeps an absent value apart from one stored as an empty string. The key is opened
// without creating it, so looking does not change the store.
std::string GetString(const char* section, const char* name) {
    platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::Read);
    if (!reg.OpenKey(std::string(kTarvix) + section, false) || !reg.ValueExists(name))
        return "<missing>";
    return reg.ReadString(name);
}

// The column writtenBack differs from digits where the order is normalised ("3210" becomes "0123")
// or where a bad character drops the style ("0x" becomes "").
TEST(FontStyle, DigitsRoundTripAndRefuseOtherCharacters) {
    struct Case {
        const char* digits;
        bool bold, italic, underline, strike;
        const char* writtenBack;
    };
    const Case cases[] = {
        {"", false, false, false, false, ""},   {"01", true, true, false, false, "01"},
        {"02", true, false, true, false, "02"}, {"3210", true, true, true, true, "0123"},
        {"0x", false, false, false, false, ""}, {"4", false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        // A new font for each row, so no style carries over from the row before.
        app::FontSpec font;
        app::ApplyFontStyleDigits(c.digits, font);
        EXPECT_EQ(font.Bold, c.bold) << c.digits;
        EXPECT_EQ(font.Italic, c.italic) << c.digits;
        EXPECT_EQ(font.Underline, c.underline) << c.digits;
        EXPECT_EQ(font.StrikeOut, c.strike) << c.digits;
        EXPECT_EQ(app::FontStyleDigits(font), c.writtenBack) << c.digits;
    }
}

// The tags count up from 1000 in table order. Empty and unknown codes both end at 1001, as does a
// tag outside the range when turned into a code.
TEST(DictLanguage, CodesByTagAndBack) {
    EXPECT_EQ(app::DictLanguageTagOf("DK"), 1000);
    EXPECT_EQ(app::DictLanguageTagOf("SV"), 1007);
    EXPECT_EQ(app::DictLanguageTagOf("I"), 1008);
    EXPECT_EQ(app::DictLanguageTagOf(""), 1001);
    EXPECT_EQ(app::DictLanguageTagOf("XX"), 1001);
    EXPECT_EQ(app::DictLanguageTagOf("dk"), 1001);  // exact, case-sensitive
    EXPECT_EQ(app::DictLanguageCode(1005), "NL");
    EXPECT_EQ(app::DictLanguageCode(999), "UK");
}

// GoogleTest builds a new fixture for each test, so each test gets a prefix of its own.
class SettingsStore : public ::testing::Test {
  protected:
    testsupport::TempPrefix prefix;
};

// Only two values are stored, so the rest shows the defaults, including the whole font, whose
// section does not exist.
TEST_F(SettingsStore, FirstStartTakesTheDefaultsAndTheSetupsValues) {
    PutString("Quickstart", "ShowQuickStart", "Yes");
    PutInteger("Dictionary", "DictionaryNo", 4);
    const app::StoredSettings s = app::ReadSettings();
    ASSERT_TRUE(s.Font.has_value());
    EXPECT_EQ(*s.Font, app::FontSpec{});
    EXPECT_EQ(s.Font->Name, "Courier");
    EXPECT_EQ(s.Font->Size, 10);
    EXPECT_EQ(s.Font->Color, 0);
    EXPECT_EQ(s.WordLimit, 20);
    EXPECT_FALSE(s.AdvancedMode);
    EXPECT_TRUE(s.QuickStartEnabled);
    EXPECT_EQ(s.DictionaryNumber, 4);
    EXPECT_EQ(s.DictLanguageTag, 1001);
}

// Gives each preference a value that is wrong in its own way: "30" parses but is not a page size,
// "advanced" and "no" differ only in case, "XX" is no known code. None of them may spoil another.
TEST_F(SettingsStore, EachValueFallsBackOnItsOwn) {
    PutString("NumOfWords", "NumOfWords", "30");
    PutString("SearchType", "SearchId", "advanced");
    PutString("Quickstart", "ShowQuickStart", "no");
    PutString("Language", "DictLanguage", "XX");
    PutString("Dictionary", "DictionaryNo", "5");  // a string, not an integer
    PutString("Font", "Color", "blue");
    PutString("Font", "Name", "Arial");
    PutString("Font", "Size", "12pt");
    // Comes after the bad colour and size in reading order, so italic in the result proves that
    // the font step went on past them.
    PutString("Font", "Style", "1");
    const app::StoredSettings s = app::ReadSettings();
    EXPECT_EQ(s.WordLimit, 20);
    EXPECT_FALSE(s.AdvancedMode);
    EXPECT_TRUE(s.QuickStartEnabled);
    EXPECT_EQ(s.DictLanguageTag, 1001);
    EXPECT_EQ(s.DictionaryNumber, 1);
    ASSERT_TRUE(s.Font.has_value());
    EXPECT_EQ(s.Font->Color, 0);
    EXPECT_EQ(s.Font->Name, "Arial");
    EXPECT_EQ(s.Font->Size, 10);
    EXPECT_TRUE(s.Font->Italic);
}

// The counterpart of the fallback test, with values that differ from the defaults, so a value that
// was not read would show.
TEST_F(SettingsStore, ExactValuesAreTaken) {
    PutString("NumOfWords", "NumOfWords", "400");
    PutString("SearchType", "SearchId", "Advanced");
    PutString("Quickstart", "ShowQuickStart", "No");
    PutString("Language", "DictLanguage", "SV");
    PutInteger("Dictionary", "DictionaryNo", 7);  // not checked here
    const app::StoredSettings s = app::ReadSettings();
    EXPECT_EQ(s.WordLimit, 400);
    EXPECT_TRUE(s.AdvancedMode);
    EXPECT_FALSE(s.QuickStartEnabled);
    EXPECT_EQ(s.DictLanguageTag, 1007);
    EXPECT_EQ(s.DictionaryNumber, 7);
}

TEST_F(SettingsStore, AFontValueOfTheWrongTypeEndsTheFontStep) {
    for (const char* name : {"Color", "Size", "Style"}) {
        // Each pass needs a store of its own. Otherwise the integer left in Color would already
        // end the font step, and the passes for Size and Style would prove nothing.
        testsupport::TempPrefix own;
        PutString("Font", "Name", "Arial");
        PutInteger("Font", name, 1);
        EXPECT_FALSE(app::ReadSettings().Font.has_value()) << name;
    }
    // A Name of the wrong type only keeps the default face.
    testsupport::TempPrefix own;
    PutInteger("Font", "Name", 3);
    // Size is read after Name, so 14 in the result shows that reading continued past the bad name.
    PutString("Font", "Size", "14");
    const app::StoredSettings s = app::ReadSettings();
    ASSERT_TRUE(s.Font.has_value());
    EXPECT_EQ(s.Font->Name, "Courier");
    EXPECT_EQ(s.Font->Size, 14);
}

// Picks values away from the defaults, so a field that was never saved or loaded fails the
// comparison instead of matching by luck.
TEST_F(SettingsStore, SavedValuesLoadBackUnchanged) {
    app::StoredSettings saved;
    saved.DictLanguageTag = 1000;
    saved.WordLimit = 50;
    saved.AdvancedMode = true;
    saved.QuickStartEnabled = false;
    saved.DictionaryNumber = 6;
    // The font travels separately: saved.Font keeps its default, and the loaded font must equal
    // this one.
    app::FontSpec font;
    font.Name = "DejaVu Sans Mono";
    font.Size = 13;
    font.Bold = font.Italic = true;
    // The cast keeps the bits of a number too large for a positive int32_t; in decimal it is
    // -2147483640, the text expected in the store below.
    font.Color = static_cast<int32_t>(0x80000008u);  // a system colour
    ASSERT_TRUE(app::WriteSettings(saved, font));

    EXPECT_EQ(GetString("Font", "Style"), "01");
    EXPECT_EQ(GetString("Font", "Color"), "-2147483640");
    EXPECT_EQ(GetString("SearchType", "SearchId"), "Advanced");
    EXPECT_EQ(GetString("Quickstart", "ShowQuickStart"), "No");
    EXPECT_EQ(GetString("Language", "DictLanguage"), "DK");

    const app::StoredSettings loaded = app::ReadSettings();
    ASSERT_TRUE(loaded.Font.has_value());
    // Compares all fields of FontSpec at once through its defaulted equality.
    EXPECT_EQ(*loaded.Font, font);
    EXPECT_EQ(loaded.DictLanguageTag, 1000);
    EXPECT_EQ(loaded.WordLimit, 50);
    EXPECT_TRUE(loaded.AdvancedMode);
    EXPECT_FALSE(loaded.QuickStartEnabled);
    EXPECT_EQ(loaded.DictionaryNumber, 6);
}

// Reading turns "XX" into tag 1001, and saving turns that tag into "UK", so the unknown code does
// not survive a load and save.
TEST_F(SettingsStore, AnUnknownLanguageCodeIsSavedBackAsUK) {
    PutString("Language", "DictLanguage", "XX");
    app::StoredSettings s = app::ReadSettings();
    // Font can be dereferenced because no font value of a wrong type was stored.
    ASSERT_TRUE(app::WriteSettings(s, *s.Font));
    EXPECT_EQ(GetString("Language", "DictLanguage"), "UK");
}

TEST_F(SettingsStore, AStoreThatRefusesWritesEndsTheSaving) {
    PutString("Quickstart", "ShowQuickStart", "Yes");  // creates the store
    const std::string db = platform::PrefixDir() + "/registry.db";
    // The database's side files go too, so that nothing of the old content can be recovered from
    // them. Removing a file that does not exist is no error here.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db + suffix);
    // Filler bytes carry no database header, so the store cannot be used and WriteSettings has to
    // report false instead of letting an exception out.
    testsupport::WriteHostFile(db, std::string(8192, '\x5a'));
    app::StoredSettings s;
    s.QuickStartEnabled = false;
    EXPECT_FALSE(app::WriteSettings(s, app::FontSpec{}));
}

// Number 1 stands in the list beside the invalid ones because they all share its entry.
// ReadSettings does not check the range, so this lookup has to cope with any number.
TEST(DictionaryTable, OutOfRangeNumbersAreTheGermanCrosswordDictionary) {
    for (int number : {-1, 0, 1, 7, 100})
        EXPECT_STREQ(app::DictionaryByNumber(number).WordBase, "d_kss");
    EXPECT_STREQ(app::DictionaryByNumber(6).SynonymBase2, "SVs3b");
    EXPECT_EQ(app::DictionaryByNumber(6).LanguageCode, 6);
    // The language code is not the dictionary number: number 5 has code 10, while for number 6 the
    // two happen to agree.
    EXPECT_EQ(app::DictionaryByNumber(5).LanguageCode, 10);
}

class SettingsWindow : public windowtest::WindowTest {
  protected:
    // The base class sets up first, before its prefix is used for the scratch directory. The
    // dictionaries must exist before a test opens the window.
    void SetUp() override {
        WindowTest::SetUp();
        const std::string dir = prefix.Scratch() + "/dicts";
        engine::CompileToDir({}, {"ANGER", "RAGE"}, {}, dir, {"us3", "uss3a", "uss3b"});
        UseDictionaries(dir, 4);
    }
};

// One handler serves both menus and tells them apart by the sender's tag. The test checks that a
// page size leaves the language alone and the reverse, and that bold marks the chosen item within
// its own menu.
TEST_F(SettingsWindow, TenWordsClickTakesAPageSizeOrALanguageTagAndMarksTheSender) {
    TfrmMain& w = Open();
    w.TenWordsClickFrom(w.N200Words1);
    EXPECT_EQ(w.WordLimit, 200);
    EXPECT_EQ(w.DictLanguageTag, 1001);
    EXPECT_TRUE(w.N200Words1->font().bold());
    EXPECT_FALSE(w.TwentyWords->font().bold());

    // A hidden language item: the tag goes to DictLanguageTag and the item becomes
    // the default of its own submenu only.
    w.TenWordsClickFrom(w.Fransk1);
    EXPECT_EQ(w.DictLanguageTag, 1003);
    EXPECT_EQ(w.WordLimit, 200);
    EXPECT_TRUE(w.Fransk1->font().bold());
    EXPECT_FALSE(w.Spansk1->font().bold());
    EXPECT_TRUE(w.N200Words1->font().bold());

    // Anything but a menu item is ignored.
    w.TenWordsClickFrom(w.PageControl1);
    w.TenWordsClickFrom(nullptr);
    EXPECT_EQ(w.WordLimit, 200);
    EXPECT_EQ(w.DictLanguageTag, 1003);

    // Destroying the window must be enough to save, as no explicit save comes before the checks.
    // Tag 1003 is index 3 of the code table, hence "F".
    window.reset();
    EXPECT_EQ(GetString("NumOfWords", "NumOfWords"), "200");
    EXPECT_EQ(GetString("Language", "DictLanguage"), "F");
}

}  // namespace
