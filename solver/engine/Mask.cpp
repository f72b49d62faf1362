#include "solver/engine/Mask.h"

#include <algorithm>

namespace engine {

void LetterSet::AddRange(unsigned char first, unsigned char last) {
    for (int v = first; v <= last; ++v) Add(static_cast<unsigned char>(v));
}

bool LetterSet::IsEmpty() const {
    return std::all_of(bits.begin(), bits.end(), [](uint8_t b) { return b == 0; });
}

void NormalizeMask(std::string& mask, LetterSets& sets, bool advanced) {
    LetterSets moved{};
    if (mask.empty()) {
        mask.assign(1, '*');
        sets = moved;
        return;
    }
    // Built in place over a copy: no reallocation, and the kept characters only
    // ever move towards the front.
    std::string result = mask;
    size_t kept = 1;
    moved[0] = sets[0];
    for (size_t i = 1; i < mask.size(); ++i) {
        if (mask[i] == '*' && mask[i - 1] == '*') continue;
        result[kept] = mask[i];
        // A character from input position 32 on carries no set.
        if (i < static_cast<size_t>(kLetterSetCount)) moved[kept] = sets[i];
        ++kept;
    }
    result.resize(kept);
    if (!advanced) std::replace(result.begin(), result.end(), '#', '?');
    size_t first = 0;
    while (first < result.size() && result[first] == ' ') result[first++] = '?';
    size_t last = result.size();
    while (last > 0 && result[last - 1] == ' ') result[--last] = '?';
    mask = std::move(result);
    sets = moved;
}

MaskCount CountMask(std::string_view mask) {
    MaskCount count;
    for (char c : mask) {
        if (c == '*')
            ++count.stars;
        else
            ++count.nonStars;
    }
    return count;
}

SearchPlan PlanSearch(std::string_view mask) {
    SearchPlan plan;
    MaskCount count = CountMask(mask);
    plan.minLength = std::max(count.nonStars, 1);
    plan.maxLength = count.stars > 0 ? 30 : plan.minLength;
    plan.starCount = count.stars;
    const int n = static_cast<int>(mask.size());
    int i = 0;
    while (i < n && (mask[i] == '?' || mask[i] == '#')) ++i;
    if (i < n && mask[i] != '*') {
        plan.keyPosition = i + 1;
        return plan;
    }
    if (i >= n) return plan;  // only '?' and '#': no key
    int j = n - 1;
    while (j >= 0 && (mask[j] == '?' || mask[j] == '#')) --j;
    if (j >= 0 && mask[j] != '*') plan.keyPosition = (j + 1) - n - 1;
    return plan;
}

namespace {

// The wildcard match shared by MatchWord and MaskMatcher. test(j, c) is the
// character test of mask position j (0-based) against letter c. Prefix and suffix
// are fixed by the mask's ends; the part between the first and the last '*' is
// matched by star backtracking: remember the last '*' and the word place it was
// tried at, and on a mismatch let that '*' take one letter more. Each '*' only ever
// moves forward, so the cost stays near linear where the recursive definition
// would branch at every star.
struct MaskShape {
    int nonStars = 0;
    int firstStar = -1;
    int lastStar = -1;
};

MaskShape ShapeOf(std::string_view mask) {
    MaskShape shape;
    for (int j = 0; j < static_cast<int>(mask.size()); ++j) {
        if (mask[j] == '*') {
            if (shape.firstStar < 0) shape.firstStar = j;
            shape.lastStar = j;
        } else {
            ++shape.nonStars;
        }
    }
    return shape;
}

template <class Test>
bool MatchCore(std::string_view mask, const MaskShape& shape, std::string_view word,
               const Test& test) {
    const int n = static_cast<int>(mask.size());
    const int wordLength = static_cast<int>(word.size());
    const int nonStars = shape.nonStars, firstStar = shape.firstStar, lastStar = shape.lastStar;
    if (wordLength < nonStars) return false;
    if (firstStar < 0) {
        if (wordLength != nonStars) return false;
        for (int j = 0; j < n; ++j)
            if (!test(j, static_cast<unsigned char>(word[j]))) return false;
        return true;
    }
    for (int j = 0; j < firstStar; ++j)
        if (!test(j, static_cast<unsigned char>(word[j]))) return false;
    const int suffix = n - 1 - lastStar;
    for (int j = lastStar + 1; j < n; ++j)
        if (!test(j, static_cast<unsigned char>(word[wordLength - (n - j)]))) return false;
    if (firstStar == lastStar) return true;

    int i = firstStar;  // word place
    const int wordEnd = wordLength - suffix;
    int j = firstStar;  // mask place, within firstStar..lastStar
    int starJ = -1, starI = 0;
    while (i < wordEnd) {
        if (j <= lastStar && mask[j] == '*') {
            starJ = j++;
            starI = i;
        } else if (j <= lastStar && test(j, static_cast<unsigned char>(word[i]))) {
            ++i;
            ++j;
        } else if (starJ >= 0) {
            j = starJ + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    while (j <= lastStar && mask[j] == '*') ++j;
    return j > lastStar;
}

}  // namespace

bool MatchWord(std::string_view mask, std::string_view word, const LetterSets& sets,
               bool advanced) {
    return MatchCore(mask, ShapeOf(mask), word, [&](int j, unsigned char c) {
        const unsigned char m = static_cast<unsigned char>(mask[j]);
        if (m == '?' || m == c) return true;
        return advanced && m == '#' && j < kLetterSetCount && sets[j].Contains(c);
    });
}

MaskMatcher::MaskMatcher(std::string_view mask, const LetterSets& sets, bool advanced)
    : FMask(mask) {
    const MaskShape shape = ShapeOf(mask);
    FNonStars = shape.nonStars;
    FFirstStar = shape.firstStar;
    FLastStar = shape.lastStar;
    FAccept.assign(mask.size() * 256, 0);
    for (size_t j = 0; j < mask.size(); ++j) {
        unsigned char* accept = &FAccept[j * 256];
        const unsigned char m = static_cast<unsigned char>(mask[j]);
        for (int c = 0; c < 256; ++c) {
            const bool inSet = advanced && m == '#' && j < static_cast<size_t>(kLetterSetCount) &&
                               sets[j].Contains(static_cast<unsigned char>(c));
            accept[c] = m != '*' && (m == '?' || m == c || inSet);
        }
    }
}

bool MaskMatcher::Matches(std::string_view word) const {
    const unsigned char* accept = FAccept.data();
    return MatchCore(FMask, MaskShape{FNonStars, FFirstStar, FLastStar}, word,
                     [accept](int j, unsigned char c) { return accept[j * 256 + c] != 0; });
}

}  // namespace engine
