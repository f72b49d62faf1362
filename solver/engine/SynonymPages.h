// The synonym panel: one page of one synonym group, and the five page buttons.
//
// SynonymPager owns what the main window keeps for its synonym memo Memo1: the
// group on show (SynonymGroupOffset), where the next page begins
// (SynonymNextOffset), the synonyms on show with their links (SynonymWordLinks),
// which synonym file pages come from (UseSynonymFile1), the memo's lines and the
// enabled state of sbFirst, sbPrev, sbNext, sbLast and sbSort. The window calls
// the handlers of the same names and renders Lines() and Buttons() afterwards;
// PageRevision() moves on whenever Memo1's lines were replaced, so the window
// knows when to re-render (a failed page leaves the memo as it was). After every
// handler the window scrolls Memo1 to its first line.
//
// A page is read through a window of at most kSynonymWindowSize bytes of the
// current synonym file: one seek and one block read. A page that starts a group
// (fresh) shows the heading "** HEAD **", an empty line and up to 200 synonyms; a
// later page keeps the heading on show and shows its first entry and up to 200
// more. The next group's head entry ends every page. Each synonym line carries
// " (s)" when the synonym has a group of its own.
//
// Paging backwards has no links to follow: sbPrevClick reads at most 8000 bytes
// before the current page's end, counts 800 zero bytes back and realigns on what
// looks like the end of an entry. sbLastClick reads the rest of the group entry by
// entry (buffered) and keeps only the last 201 entry ends.
//
// Damaged files. Every offset and length is checked: a page that cannot be read
// whole, an offset outside the file, an entry without its zero byte or with a link
// cut off by the window or the end of the file never reads outside the bytes read,
// never loops without reading on, and never shows a link it did not read. Read
// errors of the file count as failed reads; nothing here throws.
//
// Choices beyond the plain paging rules:
//   * An entry cut off by the window's end (its link would lie beyond the bytes
//     read) ends the page before it; SynonymNextOffset then points at its start.
//   * A full page followed at once by the next group's head ends the group: sbNext
//     and sbLast are disabled. A later page that would start at another group's
//     head is not built, and disables them too. (Otherwise a group of exactly 200
//     synonyms would page on into the following group's synonyms under its own
//     heading.)
//   * sbFirstClick and sbSortClick act for a group at offset 0 too, and sbPrevClick
//     goes to the first page when its candidate lands on the head itself, not only
//     before it (the file's start is never before a group at offset 0).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Files.h"
#include "solver/engine/Dictionary.h"
#include "solver/engine/ScrambledStream.h"
#include "solver/engine/WordLinks.h"

namespace engine {

constexpr int kSynonymWindowSize = 5200;     // bytes read for one page
constexpr int kSynonymsPerPage = 200;        // synonyms after a page's first entry
constexpr int kPrevScanSize = 8000;          // bytes sbPrev reads backwards
constexpr int kPrevZeroBytes = 800;          // zero bytes sbPrev goes back
constexpr int kLastRingSize = 201;           // entry ends sbLast keeps
constexpr int kLastProgressEvery = 10;       // entries per progress step of sbLast
constexpr unsigned char kRepeatMark = 0xA4;  // '¤', appended to a repeated synonym

// One SynonymEntry parsed from a page window (bytes already unscrambled).
// cursor is the 0-based index of the entry's first byte. The letters run to the
// first zero byte; the four bytes after it are the link. Complete entries advance
// cursor past the link and return true. An entry whose zero byte or link lies
// beyond count is cut off: word receives the letters inside the window, link 0,
// cursor stays where it was, and the result is false.
bool ParseSynonymEntry(const unsigned char* window, size_t count, size_t& cursor, std::string& word,
                       int32_t& link);

// Adds the word with its link to the list, appending '¤' to the text as often as
// needed until the list (which refuses duplicates without regard to case) takes it.
// Returns the text it was stored under.
std::string AddSynonymWord(WordLinkList& list, std::string_view word, int32_t link);

// The same for a run of adds to one list: marks remembers, per word (upper case),
// how many '¤' its last copy got. Every fewer count is taken by then, and the list
// only grows, so the next copy tries from there: n copies of a word cost n tries,
// not n * n / 2 (a damaged page may repeat one word throughout).
using RepeatMarks = std::unordered_map<std::string, size_t>;
std::string AddSynonymWord(WordLinkList& list, std::string_view word, int32_t link,
                           RepeatMarks& marks);

// Sequential reading of a synonym file from an offset (ScrambledStream.h): ReadByte
// gives false at the end of the file; a read error throws EDictionaryError.
using SynonymFileReader = ScrambledStream;

// Reads one SynonymEntry at the reader's position: the letters up to a zero byte,
// then the four link bytes, adding every byte read to offset. readOk is true when
// the whole entry arrived (link receives it); at the end of the file, or when the
// file ends inside the entry, readOk is false and the caller ends its scan. Read
// errors throw EDictionaryError.
void SkipSynonymEntry(SynonymFileReader& reader, int64_t& offset, int32_t& link, bool& readOk);

// The enabled state of the five page buttons ("<<", "<", ">", ">>", "Sort").
struct SynonymButtons {
    bool sbFirst = false;
    bool sbPrev = false;
    bool sbNext = false;
    bool sbLast = false;
    bool sbSort = false;
    bool operator==(const SynonymButtons&) const = default;
};

// What sbLastClick tells the window while it reads a long group: Begin (hourglass),
// Step every 10 entries read (ProgressBar1 one step on, see StepProgress), End
// (ProgressBar1 to its minimum, default cursor). The scan does not pump messages.
class SynonymScanProgress {
  public:
    virtual ~SynonymScanProgress() = default;
    virtual void Begin() {}
    virtual void Step() {}
    virtual void End() {}
};

// ProgressBar1's next position for one step: 10 on, from the maximum (100) back
// to the minimum (0).
int StepProgress(int position);

class SynonymPager {
  public:
    // Pages come from the dictionary's SynonymFile1 and SynonymFile2 (the files stay
    // the dictionary's; a reload reopens them in place).
    explicit SynonymPager(Dictionary& dictionary);
    // Pages come from two open files (tools and tests).
    SynonymPager(platform::BinaryFile& synonymFile1, platform::BinaryFile& synonymFile2);

    SynonymPager(const SynonymPager&) = delete;
    SynonymPager& operator=(const SynonymPager&) = delete;

    // Reads the page at offset. fresh: offset must be a group's head entry; the page
    // starts with the group's heading, sbFirst and sbPrev are disabled and the group
    // is recorded (also when the page then fails). Not fresh: a later page of the
    // group on show under the heading on show. True when Memo1's lines were
    // replaced; false leaves Memo1 and SynonymWordLinks as they were.
    bool ShowSynonyms(int32_t offset, bool fresh);

    // The button handlers. Each returns true when Memo1's lines were replaced.
    bool sbFirstClick();
    bool sbPrevClick();
    bool sbNextClick();
    bool sbLastClick(SynonymScanProgress* progress = nullptr);
    bool sbSortClick();

    // A search from a Search button or a switch of tabs: no group on show any more,
    // all five buttons disabled. The memo keeps its lines.
    void ForgetGroup();
    // The dictionary load empties Memo1: the lines go, and with them the group the
    // page buttons would page in (its offsets belong to the closed files), so this
    // also forgets the group; pages start from the first synonym file again.
    void DictionaryLoaded();

    const std::vector<std::string>& Lines() const { return FLines; }  // Memo1, Windows-1252
    // Memo1's whole text as the window shows it: the lines joined by '\n'.
    std::string MemoText() const;
    const SynonymButtons& Buttons() const { return FButtons; }
    // Moves on whenever Lines() were replaced or cleared.
    uint64_t PageRevision() const { return FRevision; }

    // The main window's synonym state, under its own names.
    int32_t SynonymGroupOffset = -1;
    int32_t SynonymNextOffset = -1;
    bool UseSynonymFile1 = true;
    WordLinkList SynonymWordLinks;

  private:
    platform::BinaryFile& CurrentFile() { return UseSynonymFile1 ? *FFile1 : *FFile2; }
    bool BuildPage(int32_t offset, bool fresh);

    platform::BinaryFile* FFile1 = nullptr;
    platform::BinaryFile* FFile2 = nullptr;
    std::vector<std::string> FLines;
    SynonymButtons FButtons;
    uint64_t FRevision = 0;
};

}  // namespace engine
