// Reading the word records of one run, the hot loop of every search.
//
// Next hands out records as views of the word unscrambled in a small buffer of
// the scanner's, so a record costs one 32-byte compare and one 32-byte copy.
//
// Skip goes further for a run whose words must hold given letters: it looks at
// the scrambled bytes themselves. The words of one length sit in records of one
// size (the letters, a zero byte, four link bytes), so a letter that must stand at
// a fixed place is one byte compare per record, and a letter that may stand
// anywhere is found by memchr over the raw block (the scrambled letter is one
// byte value, as the letter is); only the records that hold it are decoded. Skip
// passes over a record only after it has checked that the record is a plain
// record of the run's length that stays in the run (its zero byte right after its
// letters, none among them, the key letter in place), so every record that the
// plain reading would end the run at, or read as a word of another length, is
// left to Next: the scan gives the same records as before, only fewer of them are
// decoded.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Files.h"
#include "platform/Scratch.h"
#include "solver/engine/DictFormat.h"
#include "solver/engine/ScanBlocks.h"

namespace engine {

class Dictionary;
struct PreparedSearch;

// What a record of one run must hold to be worth decoding, in scrambled bytes.
struct RecordFilter {
    int length = 0;             // the run's word length L; records are L + 5 bytes
    int keyOffset = -1;         // the key letter's place in the record, -1: no key
    unsigned char keyByte = 0;  // a record without it there ends the run
    int fixedCount = 0;         // letters the mask fixes at a place
    std::array<unsigned char, kMaxWordLength> fixedOffset{};
    std::array<unsigned char, kMaxWordLength> fixedByte{};
    int anywhere = -1;  // a letter some place of the word must hold; -1: none
    // The mask's other letters between its first and last '*': a record that the
    // scan stops at for `anywhere` must hold each of them too.
    int otherCount = 0;
    std::array<unsigned char, kMaxWordLength> others{};

    // For the k-th 16-byte block of a stretch of records (k modulo blocks): the bits
    // of its bytes that are letters or the zero byte, those of the zero byte, and
    // that of the key letter.
    int blocks = 1;
    std::array<uint16_t, kMaxWordLength + 5> care{}, zero{}, key{};
    // The same for 32-byte blocks, where the processor compares 32 bytes at once.
    int blocks32 = 1;
    std::array<uint32_t, kMaxWordLength + 5> care32{}, zero32{}, key32{}, letters32{};
    // And for 64-byte blocks.
    int blocks64 = 1;
    std::array<uint64_t, kMaxWordLength + 5> care64{}, zero64{}, key64{}, letters64{};

    bool Active() const { return fixedCount > 0 || anywhere >= 0; }
};

// The filter for the run of one length: keyOffset and keyByte from the run's key
// (keyIndexPosition 0: no key), the letters from the mask's literal characters
// before the first and after the last '*' (at fixed places) and, of those between
// the first and the last '*', the one that the index says fewest words of this
// length hold (the others as `others`). Not Active when the mask names no letter.
RecordFilter MakeRecordFilter(const PreparedSearch& search, const Dictionary& dictionary,
                              int length, int keyIndexPosition, unsigned char keyLetter);

// The widest compares the scan uses where the processor has them; tests lower
// the limit to check that every width gives the same records.
enum class ScanInstructions { Sse2, Avx2, Best };
void LimitScanInstructions(ScanInstructions limit);

// The bytes the index says the run of (length, position, letter index) takes, or,
// for wholeLength, the stretch of every word of the length that starts there: up
// to the next run the index names after it. A guess that sizes the first read of
// a run, never what is read; 0 when the index gives no hint.
int64_t ExpectedRunBytes(const Dictionary& dictionary, int length, int position, int letterIndex,
                         bool wholeLength);

class RunScanner {
  public:
    // The buffer a scanner reads into: its largest block and kSlack bytes
    // (ScanBlocks.h). A search reads all its runs through one; a scanner given
    // none has its own.
    static constexpr size_t kLargestBlock = kScanBlock;
    static constexpr size_t kLargestScratchBlock = kScanScratchBlock;
    static constexpr size_t kSlack = kScanSlack;

    // An offset of 0 or less is no run: Next returns false at once. largestBlock
    // is the buffer's size less kSlack.
    RunScanner(platform::BinaryFile& file, int64_t offset, unsigned char* buffer = nullptr,
               size_t largestBlock = kLargestBlock)
        : FFile(file), FFilePos(offset), FLargestBlock(largestBlock) {
        if (offset <= 0) FEnd = true;
        if (buffer == nullptr) {
            FLargestBlock = kLargestBlock;
            FOwnBuffer = platform::ScratchBuffer(kLargestBlock + kSlack);
            buffer = FOwnBuffer.Data();
        }
        FBuffer = buffer;
    }

    // The next record; false at the end of the file or at a damaged record (a
    // record without its zero byte within 30 letters, or a link cut off by the end
    // of the file). Read errors throw EDictionaryError.
    bool Next(std::string_view& word, bool& hasSynonyms, int32_t& link);

    // Sizes the first read for a run of about this many bytes (within the limits
    // of the buffer); call before the first Next.
    void ExpectBytes(int64_t bytes) {
        if (bytes > 0)
            FBlock = std::clamp(static_cast<size_t>(bytes) + kMaxWordLength + 1 + kLinkSize,
                                kFirstBlock, FLargestBlock);
    }

    // Passes over the records that the filter rules out, and returns how many. It
    // stops before a record that may match, one that would end the run, one that
    // is not a plain record of the filter's length, and at the end of the file.
    int64_t Skip(const RecordFilter& filter);

  private:
    static constexpr size_t kFirstBlock = 2048;

    bool Damaged();
    void Fill();
    size_t FirstIrregular(const unsigned char* p, size_t count, const RecordFilter& f) const;
    int64_t SkipToLetter(const RecordFilter& f);

    platform::BinaryFile& FFile;
    int64_t FFilePos;
    size_t FLargestBlock;
    size_t FBlock = kFirstBlock;
    size_t FLength = 0, FPos = 0;
    // Records from FPos up to FCheckedEnd are known to be plain ones in the run; when
    // FIrregularAtEnd, the record at FCheckedEnd is known not to be.
    size_t FCheckedEnd = 0;
    bool FIrregularAtEnd = false;
    bool FEnd = false;
    platform::ScratchBuffer FOwnBuffer;
    unsigned char* FBuffer;
    // The word Next hands out, unscrambled: the block itself stays as the file has
    // it, for Skip.
    alignas(16) unsigned char FWord[32];
};

// The read buffer of one search over a dictionary: the dictionary's own while no
// other search holds it, else one of the lease's (a search started from inside
// another). Given back when the lease ends.
class ScanBufferLease {
  public:
    explicit ScanBufferLease(Dictionary& dictionary);
    ~ScanBufferLease();
    ScanBufferLease(const ScanBufferLease&) = delete;
    ScanBufferLease& operator=(const ScanBufferLease&) = delete;

    unsigned char* Data() const { return FData; }
    // The buffer holds LargestBlock() + RunScanner::kSlack bytes.
    size_t LargestBlock() const { return FLargestBlock; }

  private:
    Dictionary& FDictionary;
    size_t FLargestBlock = RunScanner::kLargestBlock;
    unsigned char* FData;
    bool FTaken;
    platform::ScratchBuffer FOwn;
};

}  // namespace engine
