// Scratch memory for a short-lived process that touches a lot of memory once.
//
// Every fresh page a process touches costs a page fault, and on a virtual machine
// a fault costs more than the work a short search does on the page. A process
// that knows it will touch a megabyte or so (the command-line search: its read
// buffer, output buffer, word index and listed words) turns the scratch on at
// start: one region of huge pages (2 MB each, one fault apiece where the kernel
// grants them) from which ScratchAllocate hands out pieces. Nothing is given back
// before the process ends: deallocating a piece of the scratch does nothing.
// When the scratch is off or full, ScratchAllocator falls back to the heap, so
// code that uses it works the same in every program.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace platform {

// Reserves the scratch (rounded up to huge pages) for this process. Call once,
// early, from the main thread; later calls do nothing.
void EnableScratch(size_t bytes);

// n bytes aligned to 64 from the scratch, or nullptr when it is off or full.
void* ScratchAllocate(size_t n);
// Whether p lies in the scratch.
bool InScratch(const void* p);

// A standard allocator over the scratch, the heap when that is off or full.
template <class T>
struct ScratchAllocator {
    using value_type = T;
    ScratchAllocator() = default;
    template <class U>
    ScratchAllocator(const ScratchAllocator<U>&) {}
    T* allocate(size_t n) {
        if (void* p = ScratchAllocate(n * sizeof(T))) return static_cast<T*>(p);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) {
        if (!InScratch(p)) ::operator delete(p);
    }
    template <class U>
    bool operator==(const ScratchAllocator<U>&) const {
        return true;
    }
};

// Memory for large arrays that live long (the anagram index of a dictionary): a
// block of 2 MB or more is mapped on its own with huge pages asked for, so that
// filling it costs a fault per 2 MB, not per 4 kB; a smaller one comes from the
// heap. FreeLarge takes the size AllocateLarge was given.
void* AllocateLarge(size_t bytes);
void FreeLarge(void* p, size_t bytes);

template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreeLarge(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const {
        return true;
    }
};

// n bytes, not cleared, from the scratch or the heap; given back when it goes.
class ScratchBuffer {
  public:
    ScratchBuffer() = default;
    explicit ScratchBuffer(size_t n) : FData(ScratchAllocator<unsigned char>().allocate(n)) {}
    ~ScratchBuffer() {
        if (FData) ScratchAllocator<unsigned char>().deallocate(FData, 0);
    }
    ScratchBuffer(ScratchBuffer&& other) noexcept : FData(other.FData) { other.FData = nullptr; }
    ScratchBuffer& operator=(ScratchBuffer&& other) noexcept {
        std::swap(FData, other.FData);
        return *this;
    }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    unsigned char* Data() const { return FData; }
    char* Chars() const { return reinterpret_cast<char*>(FData); }

  private:
    unsigned char* FData = nullptr;
};

}  // namespace platform
