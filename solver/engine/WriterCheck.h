// The writer checks what it wrote through the loader before it keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/engine/WriterSynonymFiles.h"

namespace engine {

// Loads the files as the solver does and reads every run of every (length,
// position, letter) from the left and from the right, and the stretch of every
// length: each word must be found through each of its runs with its link, and
// each run and stretch must hold exactly its words. Throws CompileError.
void VerifyWordFile(const std::string& wordPath, const std::string& synonymPath1,
                    const std::string& synonymPath2, int language,
                    const std::string& loadedAlphabet, const std::vector<std::string>& words,
                    const std::vector<int32_t>& links);

// Reads both synonym files back: the same groups at the same offsets, the same
// synonyms in each group, every link a head entry or the no-synonym marker.
void VerifySynonymFiles(const std::string& synonymPath1, const std::string& synonymPath2,
                        const SynonymFilesLayout& layout);

}  // namespace engine
