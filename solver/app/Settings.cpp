/*
 * Moves the preferences between the registry and plain structs, and turns stored fonts and colours
 * into Qt's and back. Reading opens a section at a time, parses the text strictly and puts a
 * default in place of what does not parse, so a damaged value seldom affects its neighbours; the
 * font section is the exception, where a wrong registry type can drop the whole font. Writing goes
 * through the sections with a single registry object and stops at the first failure. Both
 * directions share the language table and the style digits, so a change to either must keep values
 * already stored readable.
 */
#include "solver/app/Settings.h"

#include <QGuiApplication>
#include <QPalette>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/qt/AnsiText.h"

namespace app {

namespace {

// Ends in a backslash because the section name is appended directly.
constexpr const char* kTarvixKey = "\\SOFTWARE\\CrossWord Zemble\\Tarvix\\";

// The position is the menu tag minus 1000, so the order must follow the tags: "SV" at index 7
// belongs to tag 1007. Inserting a code in the middle would shift the ones after it.
const std::array<const char*, 9> kDictLanguageCodes = {"DK", "UK", "D",  "F", "E",
                                                       "NL", "N",  "SV", "I"};

// StrToInt: the whole string must be a decimal integer (an optional sign, digits).
std::optional<int32_t> StrToInt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    size_t start = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        start = 1;
    }
    // A sign alone is not a number.
    if (start == text.size()) return std::nullopt;
    int64_t value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stops long digit strings before the 64-bit value can overflow. The limit is deliberately
        // loose: 4294967296 itself gets past it and is refused by the range test below.
        if (value > int64_t{1} << 32) return std::nullopt;
    }
    if (negative) value = -value;
    // "2147483656" is 0x80000008 and comes back as -2147483640, the same system colour a signed
    // writer would have stored. Below INT32_MIN there is no such second reading.
    if (value < INT32_MIN || value > INT32_MAX) {
        // Colours are written from unsigned values by some tools; keep the bits.
        if (value > INT32_MAX && value <= UINT32_MAX)
            return static_cast<int32_t>(static_cast<uint32_t>(value));
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// Opens a section of the solver's product key for reading; false when it is missing.
bool OpenSection(platform::TRegistry& reg, const char* section) {
    return reg.OpenKey(std::string(kTarvixKey) + section, false);
}

// A string value as the form library's accessor reads it: a missing value reads as
// the empty string; a value of another type is an error.
enum class ReadStatus { Ok, TypeError };
ReadStatus ReadStringValue(platform::TRegistry& reg, std::string_view name, std::string& out) {
    // Callers reuse one string for several values, so a missing value must not leave the previous
    // one in it.
    out.clear();
    if (!reg.ValueExists(name)) return ReadStatus::Ok;
    if (reg.GetDataType(name) != platform::RegDataType::String) return ReadStatus::TypeError;
    out = reg.ReadString(name);
    return ReadStatus::Ok;
}

// A value read from one section, or nullopt for a missing key, value or any error.
std::optional<std::string> ReadSectionString(const char* section, const char* name) {
    try {
        platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::Read);
        if (!OpenSection(reg, section)) return std::nullopt;
        return reg.ReadString(name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Has three outcomes: the default font when the section is missing, nullopt when Color, Size or
// Style has the wrong type, and otherwise the font as far as it could be read. An exception
// partway keeps the fields already set and leaves the rest at their defaults.
std::optional<FontSpec> ReadFont() {
    FontSpec font;
    try {
        platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::Read);
        if (!OpenSection(reg, "Font")) return font;
        std::string text;

        if (ReadStringValue(reg, "Color", text) == ReadStatus::TypeError) return std::nullopt;
        // Missing or unparsable text, such as "blue", gives 0, which is black.
        font.Color = StrToInt(text).value_or(0);

        // The name has its own try block so that a failure here costs only the face; size and
        // style are still read.
        try {
            // An empty name (or none) names no face at all: the lists would fall to
            // whatever face the platform substitutes, not the designed Courier.
            std::string name;
            if (ReadStringValue(reg, "Name", name) == ReadStatus::Ok && !name.empty())
                font.Name = name;
        } catch (const std::exception&) {
        }

        if (ReadStringValue(reg, "Size", text) == ReadStatus::TypeError) return std::nullopt;
        // The number must fill the whole string: "12pt" does not count as 12 but falls back to 10.
        font.Size = StrToInt(text).value_or(10);
        // A size of zero or less would give an unreadable list.
        if (font.Size <= 0) font.Size = 10;

        if (ReadStringValue(reg, "Style", text) == ReadStatus::TypeError) return std::nullopt;
        // The result can be ignored, since a bad digit string leaves the font plain and that is
        // acceptable here.
        ApplyFontStyleDigits(text, font);
    } catch (const std::exception&) {
        // A store that cannot be read: the defaults stand.
    }
    return font;
}

}  // namespace

// The order is fixed whatever order was read, so a stored "3210" is written back as "0123".
std::string FontStyleDigits(const FontSpec& font) {
    std::string digits;
    if (font.Bold) digits += '0';
    if (font.Italic) digits += '1';
    if (font.Underline) digits += '2';
    if (font.StrikeOut) digits += '3';
    return digits;
}

bool ApplyFontStyleDigits(std::string_view digits, FontSpec& font) {
    // The digits are collected in a copy, so a bad character late in the string cannot leave a
    // half-applied style: "0x" ends with no bold. Face, size and colour are untouched either way,
    // and repeated digits do no harm.
    FontSpec styled = font;
    styled.Bold = styled.Italic = styled.Underline = styled.StrikeOut = false;
    for (char c : digits) {
        switch (c) {
            case '0':
                styled.Bold = true;
                break;
            case '1':
                styled.Italic = true;
                break;
            case '2':
                styled.Underline = true;
                break;
            case '3':
                styled.StrikeOut = true;
                break;
            default:
                font.Bold = font.Italic = font.Underline = font.StrikeOut = false;
                return false;
        }
    }
    font = styled;
    return true;
}

bool IsAllowedPageSize(int size) {
    for (int allowed : kPageSizes)
        if (allowed == size) return true;
    return false;
}

std::string DictLanguageCode(int tag) {
    // This test also keeps the index below within 0..8.
    if (tag < kFirstDictLanguageTag || tag > kLastDictLanguageTag) return "UK";
    return kDictLanguageCodes[static_cast<size_t>(tag - kFirstDictLanguageTag)];
}

int DictLanguageTagOf(std::string_view code) {
    // ReadSettings passes "" when no code could be read.
    if (code.empty()) code = "UK";
    for (size_t i = 0; i < kDictLanguageCodes.size(); ++i)
        if (code == kDictLanguageCodes[i]) return kFirstDictLanguageTag + static_cast<int>(i);
    return kDefaultDictLanguageTag;
}

// The steps do not depend on one another: each either sets its field or leaves the default from
// StoredSettings.
StoredSettings ReadSettings() {
    StoredSettings s;

    s.DictLanguageTag =
        DictLanguageTagOf(ReadSectionString("Language", "DictLanguage").value_or(""));

    s.Font = ReadFont();

    if (auto text = ReadSectionString("NumOfWords", "NumOfWords"))
        s.WordLimit = StrToInt(*text).value_or(kDefaultWordLimit);
    // Catches numbers that parse but are not on offer, such as 30, and so keeps WordLimit one of
    // kPageSizes.
    if (!IsAllowedPageSize(s.WordLimit)) s.WordLimit = kDefaultWordLimit;

    // One string decides both flags, so at most one of them is set; any other text leaves both
    // off, which is the simple search.
    if (auto text = ReadSectionString("SearchType", "SearchId")) {
        s.AdvancedMode = *text == "Advanced";
        s.AnagramMode = *text == "Anagram";
    }

    if (auto text = ReadSectionString("Quickstart", "ShowQuickStart"))
        s.QuickStartEnabled = *text != "No";

    try {
        platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::Read);
        // A missing section skips the read and keeps the initial 1; an exception from the read
        // ends in the same number.
        if (OpenSection(reg, "Dictionary")) s.DictionaryNumber = reg.ReadInteger("DictionaryNo");
    } catch (const std::exception&) {
        s.DictionaryNumber = 1;
    }
    return s;
}

// The font written is the font argument; settings.Font is not looked at. Sections saved before a
// failure are not rolled back, so false can mean a partly updated store.
bool WriteSettings(const StoredSettings& settings, const FontSpec& font) {
    try {
        platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::ReadWrite);
        // Each call moves reg on to another section, and the writes that follow go there, so a
        // write must stay below its own open. Throwing on a refused key sends that case down the
        // same path as a failed write.
        auto open = [&reg](const char* section) {
            if (!reg.OpenKey(std::string(kTarvixKey) + section, true))
                throw platform::ERegistryException(std::string("cannot open ") + section);
        };
        open("Language");
        // A tag outside the table is stored as "UK".
        reg.WriteString("DictLanguage", DictLanguageCode(settings.DictLanguageTag));
        open("Font");
        reg.WriteString("Color", std::to_string(font.Color));
        reg.WriteString("Name", font.Name);
        reg.WriteString("Size", std::to_string(font.Size));
        reg.WriteString("Style", FontStyleDigits(font));
        open("NumOfWords");
        reg.WriteString("NumOfWords", std::to_string(settings.WordLimit));
        open("SearchType");
        // Anagram wins if both flags are set.
        reg.WriteString("SearchId", settings.AnagramMode    ? "Anagram"
                                    : settings.AdvancedMode ? "Advanced"
                                                            : "Simple");
        open("Quickstart");
        reg.WriteString("ShowQuickStart", settings.QuickStartEnabled ? "Yes" : "No");
        open("Dictionary");
        reg.WriteInteger("DictionaryNo", settings.DictionaryNumber);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// A plain colour has red in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. Negative
// values are looked up in the application palette at the time of the call, so the result can
// differ after a palette change.
QColor ColorFromValue(int32_t color) {
    if (color >= 0) {
        const auto v = static_cast<uint32_t>(color);
        return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                      static_cast<int>((v >> 16) & 0xFF));
    }
    // System colours: 0x80000000 + the system colour index.
    const QPalette palette = QGuiApplication::palette();
    // Only the low byte is used as the index: -2147483640 is 0x80000008, so case 8 applies.
    switch (static_cast<uint32_t>(color) & 0xFF) {
        case 5:
            return palette.color(QPalette::Base);  // window
        case 8:
            return palette.color(QPalette::Text);  // window text
        case 13:
            return palette.color(QPalette::Highlight);  // highlight
        case 14:
            return palette.color(QPalette::HighlightedText);  // highlight text
        case 15:
            return palette.color(QPalette::Button);  // button face
        case 16:
            return palette.color(QPalette::Mid);  // button shadow
        case 17:
            return palette.color(QPalette::PlaceholderText);  // grey text
        case 18:
            return palette.color(QPalette::ButtonText);  // button text
        case 20:
            return palette.color(QPalette::Light);  // button highlight
        case 21:
            return palette.color(QPalette::Dark);  // 3D dark shadow
        case 23:
            return palette.color(QPalette::ToolTipText);  // info text
        case 24:
            return palette.color(QPalette::ToolTipBase);  // info background
        default:
            return palette.color(QPalette::WindowText);
    }
}

QFont ToQFont(const FontSpec& font) {
    QFont q(AnsiToQString(font.Name));
    // Qt does not accept a point size of zero or less, and a FontSpec need not come from ReadFont,
    // which already corrects it.
    q.setPointSize(font.Size > 0 ? font.Size : 10);
    q.setBold(font.Bold);
    q.setItalic(font.Italic);
    q.setUnderline(font.Underline);
    q.setStrikeOut(font.StrikeOut);
    // The hint steers Qt towards another typewriter face when Courier is not installed.
    if (font.Name == "Courier" || font.Name == "Courier New") q.setStyleHint(QFont::TypeWriter);
    return q;
}

FontSpec FromQFont(const QFont& qfont, int32_t color) {
    FontSpec font;
    font.Color = color;
    font.Name = QStringToAnsi(qfont.family());
    // A font sized in pixels reports a point size of -1. Its pixels are then converted at 96 to
    // the inch: 16 pixels become 12 points, and 11 become 8.25, rounded to 8.
    int size = qfont.pointSize();
    if (size <= 0 && qfont.pixelSize() > 0)
        size = static_cast<int>(std::lround(qfont.pixelSize() * 72.0 / 96.0));
    font.Size = size > 0 ? size : 10;
    font.Bold = qfont.bold();
    font.Italic = qfont.italic();
    font.Underline = qfont.underline();
    font.StrikeOut = qfont.strikeOut();
    return font;
}

}  // namespace app
