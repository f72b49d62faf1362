// Sequential reading of a dictionary file from an offset, unscrambled a block at a
// time. It is the one buffered reader behind the alphabet and index load, the word
// runs and the synonym scans, so no reader makes a system call per byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "platform/Files.h"
#include "solver/engine/DictFormat.h"

namespace engine {

// A load that ends with an error the user is told about ("Fejl i MyBlockRead 1",
// "MaxLetterList overflow.", a read error). The alphabet and the index entries
// read so far stay.
class EDictionaryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The text of a failed read of a dictionary file (the platform's input/output
// error): "I/O error 100" is the run-time's text for a failed read.
inline constexpr char kReadErrorText[] = "I/O error 100";

// Block read of up to count bytes at the file's position; got receives the number
// read, each byte XOR-ed with the scramble mask. A failed read throws
// EDictionaryError(kReadErrorText).
void ReadScrambled(platform::BinaryFile& file, void* buffer, size_t count, size_t& got);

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
