#include "solver/engine/Dictionary.h"

#include <algorithm>
#include <cstring>

#include "platform/Prefix.h"
#include "platform/Text.h"
#include "solver/engine/IndexLoop.h"
#include "solver/engine/ScanBlocks.h"
#include "solver/engine/ScrambledStream.h"

namespace engine {

void ReadWordRecord(platform::BinaryFile& file, std::string& word, bool& hasSynonyms,
                    int32_t& link) {
    word.clear();
    hasSynonyms = false;
    link = 0;
    unsigned char c = 0;
    size_t got = 0;
    std::string letters;
    for (;;) {
        ReadScrambled(file, &c, 1, got);
        if (got == 0) return;  // end of the file
        if (c == 0) break;
        // Thirty letters without their zero byte: no record of ours is that long.
        if (letters.size() == static_cast<size_t>(kMaxWordLength)) return;
        letters += static_cast<char>(c);
    }
    unsigned char l[kLinkSize];
    for (int i = 0; i < kLinkSize; ++i) {
        ReadScrambled(file, &l[i], 1, got);
        if (got == 0) return;  // the link is cut off by the end of the file
    }
    word = std::move(letters);
    link = DecodeLink(l);
    hasSynonyms = !(l[0] == 0xFE && l[1] == 0xFE);
}

void ReadWordRecord(platform::BinaryFile& file, WordRecord& record) {
    ReadWordRecord(file, record.word, record.hasSynonyms, record.link);
}

// ---------------------------------------------------------------------------

Dictionary::OpenResult Dictionary::Open(const std::string& wordBase,
                                        const std::string& synonymBase1,
                                        const std::string& synonymBase2, int dictionaryLanguage,
                                        const std::string& programDir,
                                        const std::string& installPath) {
    CloseQuietly();
    // A failed open must not leave offsets that point into another dictionary.
    ClearIndex();
    bool found = TryOpen(programDir, wordBase, synonymBase1, synonymBase2);
    if (!found) {
        CloseQuietly();
        found = TryOpen(installPath, wordBase, synonymBase1, synonymBase2);
    }
    if (!found) {
        for (const std::string& dir : InstalledDictionaryDirs()) {
            CloseQuietly();
            if ((found = TryOpen(dir, wordBase, synonymBase1, synonymBase2, true))) break;
        }
    }
    if (!found) {
        CloseQuietly();
        return OpenResult::NotFound;
    }
    Load(dictionaryLanguage);
    return OpenResult::Ok;
}

std::vector<std::string> InstalledDictionaryDirs() {
    std::vector<std::string> dirs;
    for (const std::string& data : platform::XdgDataDirs())
        dirs.push_back(data + (data.back() == '/' ? "" : "/") + "crossword-zemble/");
    return dirs;
}

bool Dictionary::OpenHostFiles(const std::string& wordPath, const std::string& synonymPath1,
                               const std::string& synonymPath2, int dictionaryLanguage) {
    CloseQuietly();
    ClearIndex();
    for (auto [file, path] :
         {std::pair{&FSynonymFile1, &synonymPath1}, std::pair{&FSynonymFile2, &synonymPath2},
          std::pair{&FWordFile, &wordPath}}) {
        if (file->OpenHost(*path)) continue;
        CloseQuietly();
        if (file->LastOpenStatus() == platform::BinaryFile::OpenStatus::NotRegularFile)
            throw EDictionaryError(platform::Utf8ToAnsi(*path) + " is not a regular file");
        return false;
    }
    Load(dictionaryLanguage);
    return true;
}

bool Dictionary::TryOpen(const std::string& prefix, const std::string& wordBase,
                         const std::string& synonymBase1, const std::string& synonymBase2,
                         bool host) {
    // A FIFO or a device under a dictionary's name is no missing file: it is
    // refused with its name, and the load ends there.
    auto open = [this, host](platform::BinaryFile& file, const std::string& path) {
        if (host ? file.OpenHost(path) : file.Open(path)) return true;
        if (file.LastOpenStatus() == platform::BinaryFile::OpenStatus::NotRegularFile) {
            CloseQuietly();
            throw EDictionaryError((host ? platform::Utf8ToAnsi(path) : path) +
                                   " is not a regular file");
        }
        return false;
    };
    return open(FSynonymFile1, prefix + synonymBase1 + ".ccf") &&
           open(FSynonymFile2, prefix + synonymBase2 + ".ccf") &&
           open(FWordFile, prefix + wordBase + ".cff");
}

void Dictionary::CloseQuietly() {
    FSynonymFile1.Close();
    FSynonymFile2.Close();
    FWordFile.Close();
}

bool Dictionary::CloseFiles() {
    return FWordFile.Close() && FSynonymFile1.Close() && FSynonymFile2.Close();
}

void Dictionary::ClearIndex() {
    // The rows' memory stays for the next load.
    std::memset(FRows, 0, sizeof FRows);
    FPool.clear();
    FStride = 0;
}

unsigned char* Dictionary::TakeScanBuffer(size_t& largestBlock) {
    if (FScanBufferTaken) return nullptr;
    if (FScanBuffer == nullptr) {
        FScanBlock = kScanScratchBlock;
        FScanBuffer =
            static_cast<unsigned char*>(platform::ScratchAllocate(FScanBlock + kScanSlack));
        if (FScanBuffer == nullptr) {
            FScanBlock = kScanBlock;
            FScanHeap = platform::ScratchBuffer(FScanBlock + kScanSlack);
            FScanBuffer = FScanHeap.Data();
        }
    }
    FScanBufferTaken = true;
    largestBlock = FScanBlock;
    return FScanBuffer;
}

int32_t* Dictionary::Slot(int length, int position, int letterIndex) {
    if (letterIndex > FStride) {
        // Rows as wide as the alphabet, or, for an offset stored beyond it (by hand,
        // never by the loader), as wide as any alphabet.
        const int stride = FStride == 0 && letterIndex <= FLetters.LetterCount()
                               ? std::max(FLetters.LetterCount(), 1)
                               : MaxLetterList;
        const size_t pairs = kMaxWordLength * (kMaxWordLength + 1) / 2;
        if (FPool.empty()) {
            // A load after an earlier one reuses its memory.
            FStride = stride;
            FPool.reserve(pairs * static_cast<size_t>(stride));
        }
    }
    if (letterIndex > FStride) {
        const int stride = MaxLetterList;
        std::vector<int32_t, platform::ScratchAllocator<int32_t>> wider(
            FPool.size() / std::max(FStride, 1) * stride, 0);
        for (size_t row = 0; FStride > 0 && row < FPool.size() / FStride; ++row)
            std::copy_n(FPool.begin() + static_cast<long>(row * FStride), FStride,
                        wider.begin() + static_cast<long>(row * stride));
        FPool.swap(wider);
        FStride = stride;
        FPool.reserve(static_cast<size_t>(kMaxWordLength * (kMaxWordLength + 1) / 2 * stride));
    }
    uint16_t& row = FRows[length][position];
    if (row == 0) {
        FPool.resize(FPool.size() + static_cast<size_t>(FStride), 0);
        row = static_cast<uint16_t>(FPool.size() / static_cast<size_t>(FStride));
    }
    return &FPool[static_cast<size_t>((row - 1) * FStride + letterIndex - 1)];
}

void Dictionary::Load(int dictionaryLanguage) {
    // WordIndex was cleared by the caller, just before the files were opened.
    // Where memory is cheap (the scratch), the alphabet and the index come in one
    // read: every index mkdict writes fits 128 kB.
    constexpr size_t kIndexRead = 128 * 1024;
    auto* whole = static_cast<unsigned char*>(platform::ScratchAllocate(kIndexRead));
    ScrambledStream in = whole != nullptr ? ScrambledStream(FWordFile, 0, whole, kIndexRead)
                                          : ScrambledStream(FWordFile, 0);

    // The offsets are 32-bit: a larger file is no dictionary (a sparse file of
    // gigabytes of zeros would otherwise be read through its whole header).
    for (const platform::BinaryFile* file : {&FWordFile, &FSynonymFile1, &FSynonymFile2})
        if (file->Size() > kMaxFileSize) throw EDictionaryError(kFileTooLargeText);

    // Alphabet: the Danish letters first for Danish and Swedish, then the header's
    // letters in header order. A header cut off by the end of the file ends there,
    // after the seeding; the missing index is then the index loop's to report. A
    // header that runs on past any alphabet (damage) is read no further and gives
    // the same error as a cut-off index.
    FLetters.ClearLetters();
    try {
        unsigned char c = 0;
        size_t read = 0;
        do {
            if (++read > kMaxHeaderBytes) throw EDictionaryError(kShortIndexText);
            if (in.Read(&c, 1) == 0) c = 0;
            if (dictionaryLanguage == kDanishLanguage) {
                for (const char* s = kDanishSeedLetters; *s; ++s)
                    FLetters.AddLetter(static_cast<unsigned char>(*s));
            }
            if (c != 0) FLetters.AddLetter(c);
        } while (c != 0);
    } catch (const std::runtime_error& e) {
        throw EDictionaryError(e.what());
    }

    IndexLoop loop(FLetters.LetterCount());
    while (loop.WantsRecord()) {
        // Decoded where the block holds it: some twelve thousand records.
        const size_t avail = in.Available() >= static_cast<size_t>(kIndexRecordSize)
                                 ? in.Available()
                                 : in.Ensure(kIndexRecordSize);
        if (avail < static_cast<size_t>(kIndexRecordSize)) throw EDictionaryError(kShortIndexText);
        const IndexRecord rec = DecodeIndexRecord(in.Data());
        in.Consume(kIndexRecordSize);
        if (!loop.Take(rec.length, rec.position, rec.letter)) break;
        if (rec.length == 0 || rec.position == 0) continue;
        const int letter = FLetters.LetterIndex(rec.letter);
        if (letter > 0) *Slot(rec.length, rec.position, letter) = rec.offset;
    }
}

int32_t Dictionary::RunOffset(int length, int position, int letterIndex) const {
    if (length < 1 || length > kMaxWordLength || position < 1 || position > kMaxWordLength ||
        letterIndex < 1 || letterIndex > MaxLetterList)
        return 0;
    const uint16_t row = FRows[length][position];
    if (row == 0 || letterIndex > FStride) return 0;
    return FPool[static_cast<size_t>((row - 1) * FStride + letterIndex - 1)];
}

void Dictionary::SetRunOffset(int length, int position, int letterIndex, int32_t offset) {
    if (length < 1 || length > kMaxWordLength || position < 1 || position > kMaxWordLength ||
        letterIndex < 1 || letterIndex > MaxLetterList)
        return;
    *Slot(length, position, letterIndex) = offset;
}

int32_t Dictionary::RunOffsetOf(int length, int position, unsigned char letter) const {
    return RunOffset(length, position, FLetters.LetterIndex(letter));
}

// ---------------------------------------------------------------------------

WordRecordReader::WordRecordReader(platform::BinaryFile& file, int64_t offset)
    // 0 is the header, never a run; a negative offset is damage. An offset past the
    // end finds nothing at its first read.
    : FStream(file, offset <= 0 ? -1 : offset) {}

bool WordRecordReader::Next(WordRecord& record) {
    record.word.clear();
    record.hasSynonyms = false;
    record.link = 0;
    // The longest record fits a block; refill only when a record might not.
    constexpr size_t kLongest = kMaxWordLength + 1 + kLinkSize;
    const size_t avail =
        FStream.Available() < kLongest ? FStream.Ensure(kLongest) : FStream.Available();
    if (avail == 0) return false;
    const unsigned char* p = FStream.Data();
    const size_t scan = std::min(avail, static_cast<size_t>(kMaxWordLength) + 1);
    const void* zero = std::memchr(p, 0, scan);
    if (!zero || avail - (static_cast<const unsigned char*>(zero) - p) < 1 + kLinkSize) {
        // No zero byte within 30 letters, or a link cut off by the end of the file.
        FStream.Stop();
        return false;
    }
    const size_t len = static_cast<size_t>(static_cast<const unsigned char*>(zero) - p);
    const unsigned char* l = p + len + 1;
    record.word.assign(reinterpret_cast<const char*>(p), len);
    record.link = DecodeLink(l);
    record.hasSynonyms = !(l[0] == 0xFE && l[1] == 0xFE);
    FStream.Consume(len + 1 + kLinkSize);
    return true;
}

}  // namespace engine
