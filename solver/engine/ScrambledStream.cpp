#include "solver/engine/ScrambledStream.h"

#include <algorithm>
#include <cstring>

#include "solver/engine/Dictionary.h"

namespace engine {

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
        if (FBufPos > 0) {
            std::memmove(FBuffer, FBuffer + FBufPos, Available());
            FBufLen -= FBufPos;
            FBufPos = 0;
        }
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
