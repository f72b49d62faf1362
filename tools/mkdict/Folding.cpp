/*
 * Turns Unicode text into the Windows-1252 letters a dictionary may hold, or gives the reason why
 * it cannot. FoldWord and FoldSynonym share one routine per character and differ in the test for
 * acceptable bytes, in the length limit, and in the German transcription, which synonyms do not
 * use. The profile table supplies the alphabets that FoldWord tests against.
 */
#include "tools/mkdict/Folding.h"

#include "platform/Text.h"
#include "shared/Language.h"
#include "solver/engine/DictFormat.h"

namespace mkdict {

namespace {

constexpr char kAtoZ[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Base letters of U+00C0..U+017F, one character each; '*' marks the letters that
// fold to two (Æ Þ ß Ĳ Ŋ Œ), '-' the signs × and ÷.
constexpr char kBase[] =
    "AAAAAA*CEEEEIIIIDNOOOOO-OUUUUY**AAAAAA*CEEEEIIIIDNOOOOO-OUUUUY*Y"
    "AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIII**JJKKKLLLLLLL"
    "LLLNNNNNNN**OOOOOO**RRRRRRSSSSSSSSTTTTTTUUUUUUUUUUUUWWYYYZZZZZZS";
// The table is indexed by code point minus U+00C0, so a character lost or added would shift the
// letters after it; this catches a wrong length.
static_assert(sizeof kBase - 1 == 0x180 - 0xC0);

bool InAlphabet(const Profile& profile, unsigned char c) {
    return profile.alphabet.find(static_cast<char>(c)) != std::string::npos;
}

// Appends the fold of one code point: its byte when keep() accepts it, else its
// German transcription (crossword profile), else its base letters. False when
// nothing fits.
template <typename Keep>
bool FoldChar(char32_t c, bool german, Keep keep, std::string& out) {
    // Covers the ASCII letters, whose cases lie 32 apart: 'a' (97) becomes 'A' (65). Other letters
    // are upper-cased further down.
    if (c >= 'a' && c <= 'z') c -= 32;
    // A tab or no-break space is treated as a plain blank, and keep() then decides whether a blank
    // may stay.
    if (c == 0x09 || c == 0xA0) c = ' ';
    const int ansi = platform::CodePointToAnsi(c);
    if (ansi > 0) {
        const unsigned char up = platform::AnsiUpper(static_cast<unsigned char>(ansi));
        // Tried first, so a letter of the profile is never broken up. Ä stays Ä in the de profile,
        // becomes AE in de-crossword and A in en.
        if (keep(up)) {
            out += static_cast<char>(up);
            return true;
        }
        if (german) {
            const char* t = nullptr;
            switch (up) {
                case 0xC4:
                    t = "AE";
                    break;
                case 0xD6:
                    t = "OE";
                    break;
                case 0xDC:
                    t = "UE";
                    break;
                case 0xDF:
                    t = "SS";
                    break;
                default:
                    break;
            }
            if (t) {
                out += t;
                return true;
            }
        }
    }
    const std::string_view base = LatinBase(c);
    if (base.empty()) return false;
    for (char b : base) {
        // May return after part of a two-letter base was appended, so out has no meaning when a
        // fold fails.
        if (!keep(static_cast<unsigned char>(b))) return false;
        out += b;
    }
    return true;
}

}  // namespace

// The table covers both cases of a letter and gives upper case for either. A one-letter result is
// a view into the table without a terminator of its own, so use its size.
std::string_view LatinBase(char32_t c) {
    if (c < 0xC0 || c >= 0x180) return {};
    const char b = kBase[c - 0xC0];
    if (b == '-') return {};
    if (b != '*') return std::string_view(&kBase[c - 0xC0], 1);
    switch (c) {
        case 0xC6:
        case 0xE6:
            return "AE";
        case 0xDE:
        case 0xFE:
            return "TH";
        case 0xDF:
            return "SS";
        case 0x132:
        case 0x133:
            return "IJ";
        case 0x14A:
        case 0x14B:
            return "NG";
        case 0x152:
        case 0x153:
            return "OE";
        default:
            return {};
    }
}

const char* FoldResultText(FoldResult result) {
    switch (result) {
        case FoldResult::Ok:
            return "kept";
        case FoldResult::OtherCharacter:
            return "other characters";
        case FoldResult::TooLong:
            return "too long";
        case FoldResult::Empty:
            return "empty";
    }
    return "?";
}

// The length is tested after folding, since one character can become two: 16 times Ä is 32 letters
// in de-crossword and too long. Each accepted character appends at least one letter, so Ok implies
// a word that is not empty.
FoldResult FoldWord(const Profile& profile, std::u32string_view entry, std::string& out) {
    out.clear();
    if (entry.empty()) return FoldResult::Empty;
    auto keep = [&](unsigned char c) { return c != 0 && InAlphabet(profile, c); };
    for (char32_t c : entry) {
        if (!FoldChar(c, profile.germanTranscription, keep, out)) return FoldResult::OtherCharacter;
    }
    if (out.size() > static_cast<size_t>(engine::kMaxWordLength)) return FoldResult::TooLong;
    return FoldResult::Ok;
}

// An empty text passes the loop untouched and is caught after it. The limit counts folded
// characters, so a letter written as two counts twice.
FoldResult FoldSynonym(std::u32string_view text, std::string& out) {
    out.clear();
    auto keep = [](unsigned char c) { return engine::IsSynonymWordChar(c); };
    for (char32_t c : text) {
        if (!FoldChar(c, false, keep, out)) return FoldResult::OtherCharacter;
    }
    if (out.empty()) return FoldResult::Empty;
    if (out.size() > kMaxSynonymLength) return FoldResult::TooLong;
    return FoldResult::Ok;
}

namespace {

const std::vector<Profile>& Profiles() {
    const std::string az = kAtoZ;
    // The alphabets are Windows-1252 bytes, the same form in which FoldChar tests a letter. The
    // last field turns on the German transcription.
    static const std::vector<Profile> kProfiles = {
        {"de-crossword", az, shared::kLangGerman, true},
        {"de", az + "\xC4\xD6\xDC\xDF", shared::kLangGerman, false},
        {"da", az + "\xC6\xD8\xC5", shared::kLangDanish, false},
        {"en", az, shared::kLangEnglish, false},
        {"es", az + "\xD1", shared::kLangSpanish, false},
        // Swedish words, seeded with the Danish letters (Æ Ø Å) like a Danish dictionary.
        {"sv", az + "\xC5\xC4\xD6", shared::kLangDanish, false},
    };
    return kProfiles;
}

}  // namespace

// The name must match exactly, including case. The error lists the known names in table order, so
// a new profile appears there by itself.
Profile ProfileNamed(const std::string& name) {
    for (const Profile& p : Profiles())
        if (p.name == name) return p;
    std::string known;
    for (const Profile& p : Profiles()) known += (known.empty() ? "" : ", ") + p.name;
    throw InputError("unknown profile \"" + name + "\" (known: " + known + ")");
}

std::vector<std::string> ProfileNames() {
    std::vector<std::string> names;
    for (const Profile& p : Profiles()) names.push_back(p.name);
    return names;
}

}  // namespace mkdict
