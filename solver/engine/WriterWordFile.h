// Lays out a word file (DictFormat.h): the header, an index the loader's counted
// loop reads in full, and one block per (length, position).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/engine/LetterListUnit.h"

namespace engine {

struct IndexEntry {
    int32_t offset = 0;
    unsigned char length = 0, position = 0, letter = 0;
};

// Orders index records so that IndexLoop (with letterCount letters) takes every
// one of them, and appends the closing record (length 31). Empty when no order
// fits.
std::vector<IndexEntry> ScheduleIndex(const std::vector<IndexEntry>& records, int letterCount);

struct WordFileLayout {
    std::string bytes;  // unscrambled
    int64_t recordCount = 0;
    int indexRecords = 0;
};

// header: the header's letters; alphabet: as the loader builds it. words[i] has
// link links[i]. Throws CompileError when the index cannot be ordered for the
// loop or the file outgrows 32-bit offsets.
WordFileLayout LayOutWordFile(const std::string& header, const engine::TLetterList& alphabet,
                              const std::vector<std::string>& words,
                              const std::vector<int32_t>& links);

}  // namespace engine
