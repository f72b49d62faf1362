// The order the writer writes words and synonyms in: the loaded alphabet's order for
// its letters (so Danish Æ Ø Å come after Z), every other character before the
// letters by its byte value.
#pragma once

#include <cstdint>
#include <string_view>

#include "solver/engine/LetterListUnit.h"

namespace engine {

class Collation {
  public:
    explicit Collation(const engine::TLetterList& alphabet) {
        for (int b = 0; b < 256; ++b) {
            const int index = alphabet.LetterIndex(static_cast<unsigned char>(b));
            FKey[b] = static_cast<uint16_t>(index > 0 ? 256 + index : b);
        }
    }
    uint16_t Key(unsigned char c) const { return FKey[c]; }
    bool Less(std::string_view a, std::string_view b) const {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            const uint16_t ka = FKey[static_cast<unsigned char>(a[i])],
                           kb = FKey[static_cast<unsigned char>(b[i])];
            if (ka != kb) return ka < kb;
        }
        return a.size() < b.size();
    }

  private:
    uint16_t FKey[256];
};

}  // namespace engine
