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

    // A negative offset, or a file that is not open, reads nothing.
    ScrambledStream(platform::BinaryFile& file, int64_t offset);

    // Makes at least n bytes (n <= kBlockSize) available at Data(), or all that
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
    unsigned char FBuffer[kBlockSize];
    size_t FBufLen = 0;
    size_t FBufPos = 0;
    bool FEof = false;
};

}  // namespace engine
