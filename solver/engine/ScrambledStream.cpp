/*
 * Serves a file's bytes unscrambled from a sliding window: Ensure tops the buffer up, Data and
 * Available show what is there, and Consume moves past it. ReadScrambled undoes the XOR right
 * after each read, so the buffer holds plain bytes. FFilePos is the offset of the next byte to
 * fetch, ahead of the caller by what is still buffered.
 */
#include "solver/engine/ScrambledStream.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

void Unscramble(unsigned char* p, size_t n) {
    constexpr uint64_t mask8 = 0x0101010101010101ull * kScrambleMask;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        v ^= mask8;
        std::memcpy(p + i, &v, 8);
    }
    for (; i < n; ++i) p[i] ^= kScrambleMask;
}

}  // namespace

void ReadScrambled(platform::BinaryFile& file, void* buffer, size_t count, size_t& got) {
    got = 0;
    const int64_t n = file.Read(buffer, count);
    if (n < 0) throw EDictionaryError(kReadErrorText);
    got = std::min(static_cast<size_t>(n), count);
    Unscramble(static_cast<unsigned char*>(buffer), got);
}

ScrambledStream::ScrambledStream(platform::BinaryFile& file, int64_t offset)
    : FFile(file), FFilePos(offset) {
    if (offset < 0 || !file.IsOpen()) FEof = true;
}

ScrambledStream::ScrambledStream(platform::BinaryFile& file, int64_t offset, unsigned char* buffer,
                                 size_t blockSize)
    : ScrambledStream(file, offset) {
    FBuffer = buffer;
    FBlockSize = blockSize;
}

size_t ScrambledStream::Ensure(size_t n) {
    n = std::min(n, FBlockSize);
    while (Available() < n && !FEof) {
        // Moving the unread bytes to the front makes room: fewer than n <= FBlockSize are held, so
        // the read below asks for at least one byte. A request for none would return 0 and pass
        // for the end of the file.
        if (FBufPos > 0) {
            std::memmove(FBuffer, FBuffer + FBufPos, Available());
            FBufLen -= FBufPos;
            FBufPos = 0;
        }
        // Other users of the same file may have moved its position since the last fill.
        if (!FFile.Seek(FFilePos)) {
            FEof = true;
            break;
        }
        size_t got = 0;
        ReadScrambled(FFile, FBuffer + FBufLen, FBlockSize - FBufLen, got);
        FFilePos += static_cast<int64_t>(got);
        FBufLen += got;
        if (got == 0) FEof = true;
    }
    return Available();
}

void ScrambledStream::Stop() {
    FBufPos = FBufLen;
    FEof = true;
}

size_t ScrambledStream::Read(unsigned char* out, size_t count) {
    size_t done = 0;
    while (done < count && Ensure(1) > 0) {
        const size_t n = std::min(count - done, Available());
        std::memcpy(out + done, Data(), n);
        Consume(n);
        done += n;
    }
    return done;
}

}  // namespace engine
