// Helpers shared by the fuzz targets: taking typed pieces off the front of the
// fuzzer's input, and files the readers can open without touching the disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

// Reads bytes off the front of the input; past the end it gives zeros.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
    uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    // Up to n bytes.
    std::string_view Take(size_t n) {
        n = std::min(n, FSize - FPos);
        std::string_view s(reinterpret_cast<const char*>(FData + FPos), n);
        FPos += n;
        return s;
    }
    std::string_view Rest() { return Take(FSize - FPos); }

  private:
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

// An in-memory file (memfd) that is a regular file to every reader: opened by its
// /proc/self/fd path. Reused across runs; Set replaces its content.
class MemoryFile {
  public:
    explicit MemoryFile(const char* name) : FFd(memfd_create(name, 0)) {
        if (FFd < 0) std::abort();
        FPath = "/proc/self/fd/" + std::to_string(FFd);
    }
    ~MemoryFile() { close(FFd); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // XOR with the dictionary mask when scrambleMask is non-zero, so the fuzzer
    // mutates the plain layout. Most mutations leave all but one of a target's
    // files as they were: an unchanged file is not written again.
    void Set(std::string_view bytes, uint8_t scrambleMask = 0) {
        FNext.assign(bytes);
        for (char& c : FNext) c = static_cast<char>(static_cast<uint8_t>(c) ^ scrambleMask);
        if (FWritten && FNext == FContent) return;
        if (pwrite(FFd, FNext.data(), FNext.size(), 0) != static_cast<ssize_t>(FNext.size()) ||
            (FNext.size() < FContent.size() &&
             ftruncate(FFd, static_cast<off_t>(FNext.size())) != 0))
            std::abort();
        FContent.swap(FNext);
        FWritten = true;
    }
    const std::string& Path() const { return FPath; }

  private:
    int FFd;
    std::string FPath;
    std::string FContent, FNext;  // what the file holds; the next content, kept for its buffer
    bool FWritten = false;
};

}  // namespace fuzz
