// Lays out the two synonym files (DictFormat.h): the same groups at the same
// offsets, synonyms in the given order in the first file and in alphabet order in
// the second.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "solver/engine/WriterCollation.h"
#include "solver/engine/WriterInput.h"

namespace engine {

struct SynonymFilesLayout {
    std::string file1, file2;                              // unscrambled
    std::unordered_map<std::string, int32_t> headOffsets;  // first group of each head
    std::vector<int32_t> groupOffsets;                     // by group
    std::vector<std::vector<int32_t>> synonymOffsets;      // by group, file 1 order
    int64_t synonymCount = 0;
};

// Throws CompileError when the files would outgrow 32-bit offsets.
SynonymFilesLayout LayOutSynonymFiles(const Thesaurus& thesaurus, const Collation& collation);

}  // namespace engine
