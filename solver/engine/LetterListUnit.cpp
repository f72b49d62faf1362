/*
 * Appends letters in first-seen order and mirrors each one's place in a byte-indexed table.
 */
#include "solver/engine/LetterListUnit.h"

#include <cstring>

namespace engine {

void TLetterList::ClearLetters() {
    FCount = 0;
    std::memset(FIndexOf, 0, sizeof FIndexOf);
}

void TLetterList::AddLetter(unsigned char letter) {
    if (FIndexOf[letter]) return;
    if (FCount >= MaxLetterList) throw std::runtime_error(kLetterListOverflowText);
    FLetters[FCount++] = letter;
    // FCount is already incremented here, so the first letter stores 1, never 0.
    FIndexOf[letter] = static_cast<unsigned char>(FCount);
}

}  // namespace engine
