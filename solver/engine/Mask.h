// Search masks and the word matcher.
//
// A mask is a string of Windows-1252 bytes, upper case:
//   letter  exactly that byte
//   '?'     any one letter
//   '*'     any run of letters, also none
//   '#'     advanced search: one letter of the LetterSet of this mask position;
//           simple search turns it into '?'
//   blank   at either end: turned into '?'; inside: a blank in the word
// A mask position is a character's 1-based place in the normalized mask;
// LetterSets[n - 1] belongs to position n (1..31). Positions from 32 on have no set.
//
// Every mask goes through NormalizeMask before a search: runs of '*' shrink to one,
// each set moves along with its character, so MatchWord may rely on a '*' never
// following a '*'.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A set of byte values: v is a member when bit (v mod 8) of byte (v div 8) is set.
struct LetterSet {
    std::array<uint8_t, 32> bits{};

    bool Contains(unsigned char c) const { return (bits[c >> 3] >> (c & 7)) & 1; }
    void Add(unsigned char c) { bits[c >> 3] |= static_cast<uint8_t>(1u << (c & 7)); }
    void Remove(unsigned char c) { bits[c >> 3] &= static_cast<uint8_t>(~(1u << (c & 7))); }
    void AddRange(unsigned char first, unsigned char last);  // first..last, both included
    void Clear() { bits.fill(0); }
    bool IsEmpty() const;
    bool operator==(const LetterSet&) const = default;
};

constexpr int kLetterSetCount = 31;
using LetterSets = std::array<LetterSet, kLetterSetCount>;

// Rewrites the mask and moves each position's set along with its character: an
// empty mask becomes "*" with all sets empty; runs of '*' shrink to one; without
// the advanced flag every '#' becomes '?'; leading and trailing blanks become '?'.
void NormalizeMask(std::string& mask, LetterSets& sets, bool advanced);

struct MaskCount {
    int nonStars = 0;  // characters that are not '*'
    int stars = 0;
};
MaskCount CountMask(std::string_view mask);

// Which lengths to read and where the index can narrow the scan.
struct SearchPlan {
    int minLength = 1;  // non-'*' characters, at least 1
    int maxLength = 1;  // 30 with any '*', else minLength
    // 0: no key letter. k > 0: mask character k is a letter at word position k.
    // k < 0: the mask character at place (mask length + 1 + k) is a letter at word
    // position (word length + 1 + k); -1 is the last letter.
    int keyPosition = 0;
    int starCount = 0;
};

// A search made ready to run: the normalized mask with its moved sets, and the plan.
struct PreparedSearch {
    std::string mask;
    LetterSets sets{};
    bool advanced = false;
    SearchPlan plan;
};
SearchPlan PlanSearch(std::string_view normalizedMask);

// True when the word fits the normalized mask. The character test of mask
// character m at position n against letter c: m is '?', or m == c, or advanced is
// on, m is '#' and c is in sets[n - 1]. Exact byte comparison, no case folding.
// Linear in practice (star backtracking), whatever the number of stars.
bool MatchWord(std::string_view normalizedMask, std::string_view word, const LetterSets& sets,
               bool advanced);

// The mask compiled once for a whole scan: per position the set of bytes it
// accepts, so the character test is one bit lookup. Same results as MatchWord.
class MaskMatcher {
  public:
    MaskMatcher(std::string_view normalizedMask, const LetterSets& sets, bool advanced);
    bool Matches(std::string_view word) const;

  private:
    std::string FMask;
    int FNonStars = 0;
    int FFirstStar = -1;  // -1: no '*'
    int FLastStar = -1;
    // FAccept[j * 256 + c] != 0: position j accepts letter c.
    std::vector<unsigned char> FAccept;
};

}  // namespace engine
