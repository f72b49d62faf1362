#include "platform/Scratch.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

namespace {

constexpr size_t kHugePage = 2u << 20;
char* gBase = nullptr;
size_t gSize = 0;
size_t gUsed = 0;

}  // namespace

void EnableScratch(size_t bytes) {
    if (gBase != nullptr || bytes == 0) return;
    const size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    // Twice the size, so that a huge-page-aligned stretch of it can be kept.
    void* region = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) return;
    const auto start = reinterpret_cast<uintptr_t>(region);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
    if (aligned > start) munmap(region, aligned - start);
    const uintptr_t end = start + size + kHugePage;
    if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
    gBase = reinterpret_cast<char*>(aligned);
    gSize = size;
#if defined(MADV_HUGEPAGE)
    // Refused where the kernel has no huge pages: the region then takes ordinary
    // pages, as the heap would.
    madvise(gBase, gSize, MADV_HUGEPAGE);
#endif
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
