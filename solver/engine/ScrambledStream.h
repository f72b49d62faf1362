// Sequential reading of a dictionary file from an offset, unscrambled a block at a
// time. It is the one buffered reader behind the alphabet and index load, the word
// runs and the synonym scans, so no reader makes a system call per byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Files.h"

namespace engine {

class ScrambledStream {
  public:
    static constexpr size_t kBlockSize = 8192;

    // A negative offset, or a file that is not open, reads nothing. A stream
    // reads kBlockSize bytes at a time into a buffer of its own, or blockSize
    // bytes into the buffer given.
    ScrambledStream(platform::BinaryFile& file, int64_t offset);
    ScrambledStream(platform::BinaryFile& file, int64_t offset, unsigned char* buffer,
                    size_t blockSize);
    // It may point into itself.
    ScrambledStream(const ScrambledStream&) = delete;
    ScrambledStream& operator=(const ScrambledStream&) = delete;

    // Makes at least n bytes (n <= the block size) available at Data(), or all that
    // remain of the file; returns how many are. A read error throws
    // EDictionaryError, as ReadScrambled does.
    size_t Ensure(size_t n);
    const unsigned char* Data() const { return FBuffer + FBufPos; }
    size_t Available() const { return FBufLen - FBufPos; }
    void Consume(size_t n) { FBufPos += n; }
    // Ends the stream where the caller found damage: nothing more is read.
    void Stop();

    // False at the end of the file.
    bool ReadByte(unsigned char& c) {
        if (FBufPos == FBufLen && Ensure(1) == 0) return false;
        c = FBuffer[FBufPos++];
        return true;
    }
    // Up to count bytes; fewer only at the end of the file.
    size_t Read(unsigned char* out, size_t count);

  private:
    platform::BinaryFile& FFile;
    int64_t FFilePos;
    unsigned char FOwnBuffer[kBlockSize];
    unsigned char* FBuffer = FOwnBuffer;
    size_t FBlockSize = kBlockSize;
    size_t FBufLen = 0;
    size_t FBufPos = 0;
    bool FEof = false;
};

}  // namespace engine
