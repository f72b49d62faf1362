/*
 * Turns the raw bytes of word lists and MyThes thesauri into folded words and synonym groups. Both
 * readers take the data line by line, decode each piece to code points, trim or clean it and pass
 * it to the folding functions. What survives is kept in the order first met, and what does not is
 * counted under a reason. Bad entries never stop a reading; an unreadable file or an unknown
 * encoding name throws InputError.
 */
#include "tools/mkdict/Sources.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/HostFiles.h"
#include "platform/Text.h"
#include "tools/mkdict/Folding.h"

namespace mkdict {

namespace {

// Lines without their line ends.
class Lines {
  public:
    // Keeps a view and copies nothing, so the data must outlive this object and the lines it hands
    // out.
    explicit Lines(std::string_view data) : FData(data) {}
    // Empty lines in the middle are returned, but a final line end does not produce one more:
    // "a\n\nb\n" gives "a", "" and "b". One carriage return before the line end is removed as
    // well.
    bool Next(std::string_view& line) {
        if (FPos >= FData.size()) return false;
        size_t end = FData.find('\n', FPos);
        if (end == std::string_view::npos) end = FData.size();
        line = FData.substr(FPos, end - FPos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Without a final line end this goes one past the size, which the >= test above allows
        // for.
        FPos = end + 1;
        return true;
    }

  private:
    std::string_view FData;
    size_t FPos = 0;
};

// Besides space and tab this covers the no-break space and the byte order mark, so a mark at the
// start of a UTF-8 word list is trimmed off its first word.
bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0xFEFF; }

std::u32string Trim(std::u32string s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

const char* EncodingText(Encoding e) {
    switch (e) {
        case Encoding::Utf8:
            return "UTF-8";
        case Encoding::Latin1:
            return "ISO-8859-1";
        case Encoding::Latin9:
            return "ISO-8859-15";
        case Encoding::Windows1252:
            return "Windows-1252";
    }
    return "?";
}

}  // namespace

// Compares names without regard to case, hyphens, underscores and spaces, so "ISO8859-1" and
// "iso-8859-1" both become ISO88591. The error quotes the name as it was given.
Encoding EncodingNamed(std::string_view name) {
    std::string n;
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ' || c == '\r') continue;
        n += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
    if (n == "UTF8") return Encoding::Utf8;
    if (n == "ISO88591" || n == "LATIN1" || n == "L1") return Encoding::Latin1;
    if (n == "ISO885915" || n == "LATIN9") return Encoding::Latin9;
    if (n == "WINDOWS1252" || n == "CP1252") return Encoding::Windows1252;
    throw InputError("unknown encoding \"" + std::string(name) +
                     "\" (known: UTF-8, ISO-8859-1, ISO-8859-15, Windows-1252)");
}

// Returns false just for malformed UTF-8; the single-byte encodings accept each byte. The output
// is cleared first, and after a failure it holds the part decoded so far, so callers must not use
// it then.
bool Decode(std::string_view bytes, Encoding encoding, std::u32string& out) {
    out.clear();
    out.reserve(bytes.size());
    if (encoding != Encoding::Utf8) {
        for (unsigned char c : bytes) {
            char32_t cp = c;
            if (encoding == Encoding::Windows1252) {
                cp = platform::AnsiToCodePoint(c);
            } else if (encoding == Encoding::Latin9) {
                // ISO-8859-15 differs from Latin-1 in these eight places; other bytes are their
                // own code points.
                switch (c) {
                    case 0xA4:
                        cp = 0x20AC;
                        break;
                    case 0xA6:
                        cp = 0x160;
                        break;
                    case 0xA8:
                        cp = 0x161;
                        break;
                    case 0xB4:
                        cp = 0x17D;
                        break;
                    case 0xB8:
                        cp = 0x17E;
                        break;
                    case 0xBC:
                        cp = 0x152;
                        break;
                    case 0xBD:
                        cp = 0x153;
                        break;
                    case 0xBE:
                        cp = 0x178;
                        break;
                    default:
                        break;
                }
            }
            out += cp;
        }
        return true;
    }
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        int extra;
        char32_t cp;
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if (c >= 0xC2 && c < 0xE0) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c < 0xF0) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c < 0xF5) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte must lie inside the input. For E2 82 at i = 0, two more bytes
        // are needed but index 2 is already the size.
        if (i + static_cast<size_t>(extra) >= bytes.size() && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Refuses values that a shorter sequence could hold, values above U+10FFFF and surrogates:
        // ED A0 80 passes the byte checks but gives 0xD800.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out += cp;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Reads a whole input file, up to kMaxInputBytes. The second argument names the input in the
// message, as in "cannot read the word list".
std::string ReadInputFile(const std::string& path, const char* what) {
    auto data = platform::ReadRegularFile(path, kMaxInputBytes);
    if (!data.Ok())
        throw InputError(std::string("cannot read the ") + what + " " + path + ": " +
                         data.Message());
    return std::move(*data);
}

// For a list on its own: the set of seen words starts empty, so duplicates are counted within this
// list.
WordListResult FoldWordList(std::string_view data, Encoding encoding, const Profile& profile) {
    std::unordered_set<std::string> seen;
    return FoldWordList(data, encoding, profile, seen);
}

// The caller owns the set of seen words. Passing the same set for several lists makes a word from
// an earlier list count as a duplicate here. Entries read are always the sum of words, duplicates
// and dropped entries.
WordListResult FoldWordList(std::string_view data, Encoding encoding, const Profile& profile,
                            std::unordered_set<std::string>& seen) {
    WordListResult out;
    Lines lines(data);
    std::string_view line;
    std::u32string text;
    std::string folded;
    while (lines.Next(line)) {
        if (!Decode(line, encoding, text)) {
            // Counted here too, because an undecodable line never reaches the count below, which
            // comes after the test for blank lines.
            ++out.entriesRead;
            ++out.dropped[std::string("not ") + EncodingText(encoding)];
            continue;
        }
        text = Trim(std::move(text));
        if (text.empty()) continue;
        ++out.entriesRead;
        const FoldResult r = FoldWord(profile, text, folded);
        if (r != FoldResult::Ok) {
            ++out.dropped[FoldResultText(r)];
            continue;
        }
        if (!seen.insert(folded).second) {
            ++out.duplicates;
            continue;
        }
        out.words.push_back(folded);
    }
    return out;
}

// Drops bracketed remarks, nested ones included, and ellipses, and joins runs of blanks into one
// space. An opening bracket that is never closed drops the rest of the text; a closing one without
// a partner is kept.
std::u32string CleanSynonym(std::u32string_view text) {
    std::u32string out;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == '(') {
            ++depth;
            continue;
        }
        if (c == ')' && depth > 0) {
            --depth;
            continue;
        }
        if (depth > 0) continue;
        if (c == 0x2026) continue;  // …
        // Takes three or more dots in a row as an ellipsis and skips the whole run. Single dots,
        // as in "u.a.", stay.
        if (c == '.' && i + 2 < text.size() && text[i + 1] == '.' && text[i + 2] == '.') {
            while (i + 1 < text.size() && text[i + 1] == '.') ++i;
            continue;
        }
        if (IsBlank(c)) {
            if (!out.empty() && out.back() != ' ') out += U' ';
            continue;
        }
        out += c;
    }
    return Trim(std::move(out));
}

// The first line names the encoding. After it come headword lines, "bank|2", each followed by that
// many meaning lines, "(noun)|slope|...". Empty data gives an empty result.
ThesaurusResult ReadThesaurus(std::string_view data, const Profile& profile) {
    ThesaurusResult out;
    Lines lines(data);
    std::string_view line;
    if (!lines.Next(line)) return out;
    const Encoding encoding = EncodingNamed(line);

    struct Building {
        Thesaurus::Group group;
        std::unordered_set<std::string> texts;
    };
    std::vector<Building> groups;
    std::unordered_map<std::string, size_t> groupOf;
    std::u32string text;
    std::string head, folded, key;

    while (lines.Next(line)) {
        if (line.empty()) continue;
        const size_t bar = line.rfind('|');
        int64_t count = -1;
        if (bar != std::string_view::npos && bar + 1 < line.size()) {
            count = 0;
            for (char c : line.substr(bar + 1)) {
                // The limit is tested before a digit is added, so the count cannot exceed 10000009
                // and cannot overflow.
                if (c < '0' || c > '9' || count > 1000000) {
                    count = -1;
                    break;
                }
                count = count * 10 + (c - '0');
            }
        }
        if (count < 0) {
            ++out.malformedLines;
            continue;
        }
        ++out.headwordsRead;
        Building* target = nullptr;
        if (Decode(line.substr(0, bar), encoding, text) &&
            FoldWord(profile, Trim(text), head) == FoldResult::Ok) {
            // The index offered is the one a new group will get. If the head is already known, the
            // map keeps the old index and the synonyms below join that group.
            const auto [it, fresh] = groupOf.emplace(head, groups.size());
            if (fresh) {
                groups.emplace_back();
                groups.back().group.head = head;
            } else {
                ++out.headwordsMerged;
            }
            // Stays valid through the meaning lines, because groups are added only above, when a
            // new head is read.
            target = &groups[it->second];
        } else {
            ++out.headwordsDropped;
        }
        // Runs for a dropped headword as well: its meaning lines have to be consumed, or they
        // would be read as headword lines.
        for (int64_t m = 0; m < count && lines.Next(line); ++m) {
            // The first field is the part of speech.
            size_t pos = line.find('|');
            while (pos != std::string_view::npos) {
                const size_t next = line.find('|', pos + 1);
                const std::string_view field = line.substr(
                    pos + 1, (next == std::string_view::npos ? line.size() : next) - pos - 1);
                // Must come before the continue statements below, or the loop would stay on the
                // same field for ever.
                pos = next;
                if (!target) continue;
                ++out.synonymsRead;
                if (!Decode(field, encoding, text)) {
                    ++out.synonymsDropped["malformed"];
                    continue;
                }
                const std::u32string clean = CleanSynonym(text);
                const FoldResult r = FoldSynonym(clean, folded);
                if (r != FoldResult::Ok) {
                    ++out.synonymsDropped[FoldResultText(r)];
                    continue;
                }
                // The key is the synonym as a word of the profile, the form in which heads are
                // written. A text such as "bank building" is no word and gets an empty key.
                if (FoldWord(profile, clean, key) != FoldResult::Ok) key.clear();
                if (key == target->group.head || folded == target->group.head) {
                    ++out.synonymsDropped["the head itself"];
                    continue;
                }
                // Repeats are judged by the displayed text: under the Spanish profile "ano" and
                // "año" both show as ANO, so the second is dropped.
                if (!target->texts.insert(folded).second) {
                    ++out.synonymsDropped["repeated"];
                    continue;
                }
                ++out.synonymsKept;
                // The key is stored just when it differs from the text: AÑO is kept as the key
                // behind ANO, while TIEMPO needs none.
                target->group.synonyms.emplace_back(folded, key == folded ? std::string() : key);
            }
        }
    }
    // Empty groups can be dropped only now, since a later headword line with the same head might
    // still have filled them.
    for (Building& b : groups) {
        if (b.group.synonyms.empty()) {
            ++out.emptyGroups;
            continue;
        }
        out.thesaurus.groups.push_back(std::move(b.group));
    }
    return out;
}

}  // namespace mkdict
