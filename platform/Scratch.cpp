#include "platform/Scratch.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace platform {

namespace {

constexpr size_t kHugePage = 2u << 20;
char* gBase = nullptr;
size_t gSize = 0;
size_t gUsed = 0;

size_t HugePages(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

// A mapping of size bytes (a multiple of a huge page) that starts on a huge-page
// boundary, with huge pages asked for; nullptr when none can be made.
char* MapHuge(size_t size, int flags) {
    // A huge page more, so that a huge-page-aligned stretch of it can be kept.
    void* region = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    if (region == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(region);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
    if (aligned > start) munmap(region, aligned - start);
    const uintptr_t end = start + size + kHugePage;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
#if defined(MADV_HUGEPAGE)
    // Refused where the kernel has no huge pages: the region then takes ordinary
    // pages, as the heap would.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<char*>(aligned);
}

}  // namespace

void EnableScratch(size_t bytes) {
    if (gBase != nullptr || bytes == 0) return;
    const size_t size = HugePages(bytes);
    gBase = MapHuge(size, MAP_NORESERVE);
    if (gBase != nullptr) gSize = size;
}

void* AllocateLarge(size_t bytes) {
    if (bytes < kHugePage) return ::operator new(bytes);
    char* p = bytes <= SIZE_MAX - 2 * kHugePage ? MapHuge(HugePages(bytes), 0) : nullptr;
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void FreeLarge(void* p, size_t bytes) {
    if (p == nullptr) return;
    if (bytes >= kHugePage) {
        munmap(p, HugePages(bytes));
        return;
    }
    ::operator delete(p);
}

void* ScratchAllocate(size_t n) {
    const size_t rounded = (n + 63) & ~size_t{63};
    if (gBase == nullptr || rounded < n || rounded > gSize - gUsed) return nullptr;
    void* p = gBase + gUsed;
    gUsed += rounded;
    return p;
}

bool InScratch(const void* p) {
    const auto* c = static_cast<const char*>(p);
    return gBase != nullptr && c >= gBase && c < gBase + gSize;
}

}  // namespace platform
