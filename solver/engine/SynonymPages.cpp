#include "solver/engine/SynonymPages.h"

#include <algorithm>
#include <limits>

#include "platform/Text.h"
#include "solver/engine/DictFormat.h"

namespace engine {

namespace {

constexpr int64_t kMaxOffset = std::numeric_limits<int32_t>::max();

// Reads count bytes ending or starting where asked; false unless all of them
// arrived. A read error of the file is a failed read here: the panel simply shows
// nothing new.
bool ReadWindow(platform::BinaryFile& file, int64_t offset, unsigned char* buffer, size_t count) {
    if (!file.IsOpen() || !file.Seek(offset)) return false;
    size_t got = 0;
    try {
        ReadScrambled(file, buffer, count, got);
    } catch (const EDictionaryError&) {
        return false;
    }
    return got == count;
}

}  // namespace

bool ParseSynonymEntry(const unsigned char* window, size_t count, size_t& cursor, std::string& word,
                       int32_t& link) {
    word.clear();
    link = 0;
    size_t i = cursor;
    while (i < count && window[i] != 0) word += static_cast<char>(window[i++]);
    // The zero byte and all four link bytes must lie inside the bytes read.
    if (i >= count || count - i < 1 + static_cast<size_t>(kLinkSize)) return false;
    link = DecodeLink(window + i + 1);
    cursor = i + 1 + kLinkSize;
    return true;
}

std::string AddSynonymWord(WordLinkList& list, std::string_view word, int32_t link) {
    RepeatMarks marks;
    return AddSynonymWord(list, word, link, marks);
}

std::string AddSynonymWord(WordLinkList& list, std::string_view word, int32_t link,
                           RepeatMarks& marks) {
    // Most words come once: they never need the marks.
    if (list.Insert(word, link)) return std::string(word);
    std::string key = platform::AnsiUpperCase(word);
    const auto known = marks.find(key);
    std::string text(word);
    text.append(known == marks.end() ? 1 : known->second + 1, static_cast<char>(kRepeatMark));
    // Each '¤' makes a text the list has not seen, so this ends after at most as
    // many tries as the list has items. Insert, not Add: the index Add reports
    // would sort the list after every word.
    while (!list.Insert(text, link)) text += static_cast<char>(kRepeatMark);
    const size_t count = text.size() - word.size();
    if (known != marks.end())
        known->second = count;
    else
        marks.emplace(std::move(key), count);
    return text;
}

void SkipSynonymEntry(SynonymFileReader& reader, int64_t& offset, int32_t& link, bool& readOk) {
    readOk = false;
    link = 0;
    unsigned char c = 0;
    do {
        if (!reader.ReadByte(c)) return;
        ++offset;
    } while (c != 0);
    unsigned char bytes[kLinkSize];
    for (unsigned char& b : bytes)
        if (!reader.ReadByte(b)) return;
    offset += kLinkSize;
    link = DecodeLink(bytes);
    readOk = true;
}

int StepProgress(int position) { return position >= 100 ? 0 : std::min(100, position + 10); }

SynonymPager::SynonymPager(Dictionary& dictionary)
    : FFile1(&dictionary.SynonymFile1()), FFile2(&dictionary.SynonymFile2()) {}

SynonymPager::SynonymPager(platform::BinaryFile& synonymFile1, platform::BinaryFile& synonymFile2)
    : FFile1(&synonymFile1), FFile2(&synonymFile2) {}

bool SynonymPager::ShowSynonyms(int32_t offset, bool fresh) {
    if (fresh) {
        FButtons.sbFirst = false;
        FButtons.sbPrev = false;
        SynonymGroupOffset = offset;
    }
    return BuildPage(offset, fresh);
}

bool SynonymPager::BuildPage(int32_t offset, bool fresh) {
    platform::BinaryFile& file = CurrentFile();
    const int64_t size = file.Size();
    if (offset < 0 || size <= offset) return false;
    const auto count = static_cast<size_t>(std::min<int64_t>(size - offset, kSynonymWindowSize));
    unsigned char window[kSynonymWindowSize];
    if (!ReadWindow(file, offset, window, count)) return false;

    size_t cursor = 0;
    std::string word;
    int32_t link = 0;
    if (!ParseSynonymEntry(window, count, cursor, word, link)) return false;
    if (fresh && link != kHeadLink) return false;
    if (!fresh && link == kHeadLink && offset != SynonymGroupOffset) {
        // Another group's head: the group on show ended with the page on show.
        FButtons.sbNext = false;
        FButtons.sbLast = false;
        return false;
    }
    if (offset + static_cast<int64_t>(count) > kMaxOffset) return false;

    std::vector<std::string> lines;
    lines.push_back(fresh ? "** " + word + " **"
                          : (FLines.empty() ? std::string() : FLines.front()));
    lines.emplace_back();
    WordLinkList links;
    RepeatMarks marks;
    auto add = [&](const std::string& text, int32_t synonymLink) {
        lines.push_back(synonymLink == kNoSynonymMarker ? text : text + " (s)");
        AddSynonymWord(links, text, synonymLink, marks);
    };
    if (!fresh && link != kHeadLink) add(word, link);

    int entries = 1;
    int32_t lastLink = link;
    while (cursor < count) {
        // An entry the window cuts off ends the page; the next page starts with it.
        if (!ParseSynonymEntry(window, count, cursor, word, link)) break;
        ++entries;
        lastLink = link;
        if (link == kHeadLink) break;
        add(word, link);
        if (entries > kSynonymsPerPage) {
            // A full page: when the next group's head follows at once, this group
            // has nothing more to page to.
            size_t peek = cursor;
            std::string nextWord;
            int32_t nextLink = 0;
            if (ParseSynonymEntry(window, count, peek, nextWord, nextLink) && nextLink == kHeadLink)
                lastLink = kHeadLink;
            break;
        }
    }

    SynonymNextOffset = static_cast<int32_t>(offset + static_cast<int64_t>(cursor));
    // Both synonym files have the same size; the size of the file read is the one
    // that still holds when a damaged pair differs.
    const bool goesOn = lastLink != kHeadLink && SynonymNextOffset != size;
    FButtons.sbNext = goesOn;
    FButtons.sbLast = goesOn;
    FButtons.sbSort = true;
    SynonymWordLinks = std::move(links);
    FLines = std::move(lines);
    ++FRevision;
    return true;
}

bool SynonymPager::sbNextClick() {
    const bool changed = ShowSynonyms(SynonymNextOffset, false);
    if (SynonymGroupOffset >= 0) {
        FButtons.sbFirst = true;
        FButtons.sbPrev = true;
    }
    return changed;
}

bool SynonymPager::sbFirstClick() {
    bool changed = false;
    if (SynonymGroupOffset >= 0) {
        SynonymNextOffset = SynonymGroupOffset;
        changed = ShowSynonyms(SynonymGroupOffset, true);
    }
    FButtons.sbFirst = false;
    FButtons.sbPrev = false;
    return changed;
}

bool SynonymPager::sbSortClick() {
    UseSynonymFile1 = !UseSynonymFile1;
    if (SynonymGroupOffset < 0) return false;
    SynonymNextOffset = SynonymGroupOffset;
    return ShowSynonyms(SynonymGroupOffset, true);
}

bool SynonymPager::sbPrevClick() {
    const int64_t end = SynonymNextOffset;
    if (end <= 0) return false;
    const auto n = static_cast<size_t>(std::min<int64_t>(end, kPrevScanSize));
    const int64_t start = end - static_cast<int64_t>(n);
    unsigned char window[kPrevScanSize];
    if (!ReadWindow(CurrentFile(), start, window, n)) return false;

    // Entries carry no backward links: go back a fixed number of zero bytes.
    size_t candidate = 0;
    int zeros = 0;
    for (size_t i = n; i-- > 0;) {
        if (window[i] == 0 && ++zeros == kPrevZeroBytes) {
            candidate = i + 1;
            break;
        }
    }
    // At or before the head: the previous page is the group's first.
    if (SynonymGroupOffset >= 0 && SynonymGroupOffset >= start + static_cast<int64_t>(candidate)) {
        SynonymNextOffset = SynonymGroupOffset;
        FButtons.sbFirst = false;
        FButtons.sbPrev = false;
        return ShowSynonyms(SynonymGroupOffset, true);
    }

    // Realign on a zero byte that can end an entry. A zero inside a link is often
    // followed by a short run of letters and another zero, or by a letter where an
    // entry's last link byte would stand (links are small offsets or FE/FF bytes).
    for (size_t z = candidate > 0 ? candidate - 1 : 0; z + kLinkSize < n; ++z) {
        if (window[z] != 0) continue;
        bool passOver = IsSynonymWordChar(window[z + 4]);
        for (size_t d = 1; d <= 3 && !passOver; ++d)
            passOver = IsSynonymWordChar(window[z + d]) && window[z + d + 1] == 0;
        if (passOver) continue;
        SynonymNextOffset = static_cast<int32_t>(start + static_cast<int64_t>(z) + 1 + kLinkSize);
        return ShowSynonyms(SynonymNextOffset, false);
    }
    return false;
}

bool SynonymPager::sbLastClick(SynonymScanProgress* progress) {
    FButtons.sbLast = false;
    if (progress) progress->Begin();

    // The ends of the last 201 synonyms read; slot 0 holds where the scan began.
    std::array<int64_t, kLastRingSize> ring{};
    size_t slot = 0;
    bool wrapped = false;
    ring[0] = SynonymNextOffset;
    bool failed = SynonymNextOffset < 0;
    if (!failed) {
        try {
            SynonymFileReader reader(CurrentFile(), SynonymNextOffset);
            int64_t next = SynonymNextOffset;
            for (int64_t entries = 1;; ++entries) {
                int32_t link = 0;
                bool readOk = false;
                SkipSynonymEntry(reader, next, link, readOk);
                if (!readOk) break;  // the end of the file, or a last entry cut off by it
                if (next > kMaxOffset) {
                    failed = true;
                    break;
                }
                if (link != kHeadLink) {
                    if (++slot == ring.size()) {
                        slot = 0;
                        wrapped = true;
                    }
                    ring[slot] = next;
                }
                if (progress && entries % kLastProgressEvery == 0) progress->Step();
                if (link == kHeadLink) break;
            }
        } catch (const EDictionaryError&) {
            failed = true;
        }
    }

    bool changed = false;
    if (!failed) {
        // Wrapped: the oldest end kept starts the 200th-last synonym. Otherwise the
        // rest of the group fits on the page after the one on show.
        const int64_t pageStart = wrapped ? ring[(slot + 1) % ring.size()] : ring[0];
        SynonymNextOffset = static_cast<int32_t>(pageStart);
        changed = ShowSynonyms(SynonymNextOffset, false);
    }
    if (SynonymGroupOffset >= 0) {
        FButtons.sbFirst = true;
        FButtons.sbPrev = true;
    }
    if (progress) progress->End();
    return changed;
}

void SynonymPager::ForgetGroup() {
    SynonymGroupOffset = -1;
    FButtons = SynonymButtons{};
}

void SynonymPager::DictionaryLoaded() {
    ForgetGroup();
    SynonymNextOffset = -1;
    UseSynonymFile1 = true;
    SynonymWordLinks.Clear();
    FLines.clear();
    ++FRevision;
}

std::string SynonymPager::MemoText() const {
    std::string text;
    for (size_t i = 0; i < FLines.size(); ++i) {
        if (i > 0) text += '\n';
        text += FLines[i];
    }
    return text;
}

}  // namespace engine
