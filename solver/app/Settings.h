// The solver's six preferences and how they live in the product store, under
// HKEY_LOCAL_MACHINE\SOFTWARE\CrossWord Zemble\Tarvix\<section>:
//
//   Font\Color, Name, Size, Style   strings: signed decimal colour (system colours are
//                                   negative), face name, point size, style digits
//   NumOfWords\NumOfWords           decimal page size (10, 20, 50, 100, 200, 400)
//   SearchType\SearchId             "Advanced", "Simple" or "Anagram"
//   Quickstart\ShowQuickStart       "Yes" or "No"
//   Dictionary\DictionaryNo         integer 1..6
//   Language\DictLanguage           dictionary-language code ("DK", "UK", ...)
//
// The reading half (ReadSettings) and the writing half (WriteSettings) need no
// window; the main window's LoadSettings and SaveSettings put the values into its
// controls and take them from there. Strings are Windows-1252 here.
#pragma once

#include <QColor>
#include <QFont>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// A font as the store keeps it. Color is a colour value in the system's own form:
// 0x00BBGGRR for a plain colour, negative for a system colour (0x80000000 + index),
// kept as read so that it goes back unchanged.
struct FontSpec {
    int32_t Color = 0;  // black
    std::string Name = "Courier";
    int Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const FontSpec&) const = default;
};

// One digit per style element present, in the order bold "0", italic "1",
// underline "2", strike-out "3"; "" for none.
std::string FontStyleDigits(const FontSpec& font);
// Applies style digits to font (which starts without style). A character other
// than "0".."3" gives no style at all. False when that happened.
bool ApplyFontStyleDigits(std::string_view digits, FontSpec& font);

constexpr std::array<int, 6> kPageSizes = {10, 20, 50, 100, 200, 400};
constexpr int kDefaultWordLimit = 20;
bool IsAllowedPageSize(int size);

// Dictionary-language codes by the tag of the Dictionary menu's language items.
constexpr int kFirstDictLanguageTag = 1000;
constexpr int kLastDictLanguageTag = 1008;
constexpr int kDefaultDictLanguageTag = 1001;  // "UK"
// The code of a tag; "UK" for a tag outside 1000..1008.
std::string DictLanguageCode(int tag);
// The tag of the first code equal to code (exact, case-sensitive); 1001 otherwise.
int DictLanguageTagOf(std::string_view code);

// What the store holds, value by value with the defaults for what cannot be read.
struct StoredSettings {
    int DictLanguageTag = kDefaultDictLanguageTag;
    // The font to apply; nullopt when a Color, Size or Style value has the wrong
    // registry type, which ends the font step: the window keeps its designed font.
    std::optional<FontSpec> Font = FontSpec{};
    int WordLimit = kDefaultWordLimit;  // always one of kPageSizes
    bool AdvancedMode = false;          // "SearchId" exactly "Advanced"
    bool AnagramMode = false;           // "SearchId" exactly "Anagram"
    bool QuickStartEnabled = true;      // off only for "ShowQuickStart" exactly "No"
    int DictionaryNumber = 1;           // not range-checked here
};

// Reads every preference; each one opens its own key and swallows its own errors.
StoredSettings ReadSettings();

// Writes the six preferences in the order Language, Font, NumOfWords, SearchType,
// Quickstart, Dictionary, creating keys as needed. The first write that fails
// ends the saving (later ones are not attempted); false then.
bool WriteSettings(const StoredSettings& settings, const FontSpec& font);

// Qt's side of a stored font.
QColor ColorFromValue(int32_t color);
QFont ToQFont(const FontSpec& font);
// The face, size and style of qfont with the given colour value.
FontSpec FromQFont(const QFont& qfont, int32_t color);

}  // namespace app
