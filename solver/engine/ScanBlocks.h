// The sizes of the blocks a search reads a word file's runs in (RunScanner), and
// of the buffer the dictionary keeps for them (Dictionary::TakeScanBuffer). Blocks
// start small (most keyed runs are short) and grow while a run goes on, up to
// kScanBlock, or kScanScratchBlock where the memory is cheap (the scratch): a read
// of every word of each length then costs a few system calls, not hundreds.
#pragma once

#include <cstddef>

namespace engine {

constexpr size_t kScanBlock = 64 * 1024;
constexpr size_t kScanScratchBlock = 1024 * 1024;
// Behind a block, so that a scanner may look at 32 bytes wherever it stands.
constexpr size_t kScanSlack = 128;

}  // namespace engine
