/*
 * Converts between Windows-1252 and UTF-8 by way of single code points, and folds case, compares
 * and escapes text byte by byte. AnsiToUtf8 chains AnsiToCodePoint and AppendUtf8; Utf8ToAnsi
 * chains DecodeUtf8 and CodePointToAnsi, and both directions rely on the same kHighTable. The
 * comparisons rest on AnsiUpper, so a change there also changes sort order and equality. Apart
 * from the constant table there is no shared state.
 */
#include "platform/Text.h"

#include <array>

namespace platform {

namespace {

// Code points of the bytes 0x80-0x9F. The five bytes Windows-1252 leaves undefined
// keep the C1 control of the same value, so every byte survives a round trip.
constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Appends cp in one, two or three bytes. For example 0xE6 becomes C3 A6, and the euro sign 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Every code point of the table is below U+10000.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]. Returns the code point and sets len to the
// bytes taken; returns -1 with len 1 for a malformed, overlong or surrogate sequence.
long DecodeUtf8(std::string_view s, size_t i, size_t& len) {
    // Set before any check, so each failure return makes the caller advance by one byte.
    len = 1;
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return b0;
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        // min is the smallest code point that needs this length. C0 80 decodes to 0, which is
        // below 0x80, and is refused as overlong.
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return -1;
    }
    // The last continuation byte sits at i + extra and must lie inside the text; a lone C3 at the
    // end gives 1 >= 1 and fails.
    if (i + static_cast<size_t>(extra) >= s.size()) return -1;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Since len is still 1, the offending byte is examined again on its own: C3 followed by
        // the letter a yields a question mark and then a.
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    len = static_cast<size_t>(extra) + 1;
    return static_cast<long>(cp);
}

}  // namespace

char32_t AnsiToCodePoint(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return kHighTable[c - 0x80];
    return c;
}

int CodePointToAnsi(char32_t cp) {
    // Code points 0x80-0x9F are left to the table search. It finds 0x81, which maps to itself, but
    // not 0x85, because byte 0x85 stands for U+2026.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (size_t k = 0; k < kHighTable.size(); ++k) {
        if (kHighTable[k] == cp) return static_cast<int>(0x80 + k);
    }
    return -1;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    for (char ch : ansi) AppendUtf8(out, AnsiToCodePoint(static_cast<unsigned char>(ch)));
    return out;
}

// Builds the result one sequence at a time. A valid character without a byte gives one question
// mark for the whole sequence, while malformed input gives one for each byte skipped: the cut-off
// sequence E2 82 becomes two.
std::string Utf8ToAnsi(std::string_view utf8, bool* ok) {
    if (ok) *ok = true;
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        size_t len = 1;
        const long cp = DecodeUtf8(utf8, i, len);
        const int b = cp < 0 ? -1 : CodePointToAnsi(static_cast<char32_t>(cp));
        if (b < 0) {
            out += '?';
            if (ok) *ok = false;
        } else {
            out += static_cast<char>(b);
        }
        // len is at least 1 even after a failure, so the loop always ends.
        i += len;
    }
    return out;
}

unsigned char AnsiUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    // 0xF7 is the division sign, not a letter. 0xFF is left to the switch, because subtracting
    // 0x20 would turn ÿ into 0xDF, which is ß.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x9A:
            return 0x8A;  // š
        case 0x9C:
            return 0x8C;  // œ
        case 0x9E:
            return 0x8E;  // ž
        case 0xFF:
            return 0x9F;  // ÿ
        default:
            return c;
    }
}

unsigned char AnsiLower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    // Mirrors AnsiUpper: 0xD7 is the multiplication sign, and the range stops before 0xDF because
    // ß has no capital here.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
        case 0x8A:
            return 0x9A;  // Š
        case 0x8C:
            return 0x9C;  // Œ
        case 0x8E:
            return 0x9E;  // Ž
        case 0x9F:
            return 0xFF;  // Ÿ
        default:
            return c;
    }
}

std::string AnsiUpperCase(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters where char is signed: the accented letters would otherwise
    // be negative.
    for (char& ch : out) ch = static_cast<char>(AnsiUpper(static_cast<unsigned char>(ch)));
    return out;
}

std::string AnsiLowerCase(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(AnsiLower(static_cast<unsigned char>(ch)));
    return out;
}

// Orders by the byte values of the capitals, not by any language's alphabet: Æ (C6) comes after Z
// (5A), but Š (8A) comes before Å (C5). Callers may use only the sign of the result.
int AnsiCompareText(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const int ca = AnsiUpper(static_cast<unsigned char>(a[i]));
        const int cb = AnsiUpper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    // With an equal beginning the shorter text comes first, so "ab" sorts before "ABC".
    return a.size() < b.size() ? -1 : 1;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
    // Folding never changes the length, so texts of different size cannot match and the comparison
    // is skipped.
    return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

// Each input character is looked at once and the output is never rescanned, so existing entities
// are escaped again: "&lt;" becomes "&amp;lt;". Call it once per text. Bytes from 0x80 up pass
// through unchanged, so the encoding stays that of the input.
std::string XmlEscape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace platform
