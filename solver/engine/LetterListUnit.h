// The alphabet of the open dictionary: up to MaxLetterList Windows-1252 letters;
// a letter's index is its 1-based place in the list.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

constexpr int MaxLetterList = 40;
inline constexpr char kLetterListOverflowText[] = "MaxLetterList overflow.";

class TLetterList {
  public:
    void ClearLetters();
    // Does nothing when the letter is present; otherwise appends it. A 41st letter
    // throws std::runtime_error("MaxLetterList overflow.").
    void AddLetter(unsigned char letter);
    bool HasLetter(unsigned char letter) const { return LetterIndex(letter) > 0; }
    // 1-based index, or -1 when absent.
    int LetterIndex(unsigned char letter) const { return FIndexOf[letter] ? FIndexOf[letter] : -1; }
    int LetterCount() const { return FCount; }
    unsigned char Letter(int index) const { return FLetters[index - 1]; }  // 1-based
    std::string AsString() const {
        return std::string(reinterpret_cast<const char*>(FLetters), FCount);
    }

  private:
    unsigned char FLetters[MaxLetterList] = {};
    // The index of every byte value, 0 when absent: the index loop and every search
    // length look letters up.
    unsigned char FIndexOf[256] = {};
    int FCount = 0;
};

}  // namespace engine
