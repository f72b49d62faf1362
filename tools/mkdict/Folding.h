// Folding Unicode entries to a profile's Windows-1252 alphabet.
//
// A word keeps the profile's own letters (upper-cased), writes the German letters
// as AE OE UE SS in the crossword profile, and folds every other accented Latin
// letter to its base letter(s) (É -> E, Æ -> AE where Æ is not a letter of the
// profile). Anything else (digits, apostrophes, hyphens, blanks...) drops it.
//
// A synonym is text for a person: it keeps blanks, hyphens, full stops and the
// letters the synonym paging recognises (DictFormat.h IsSynonymWordChar), folds
// other accented letters the same way, and is dropped for anything else.
#pragma once

#include <string>
#include <string_view>

#include "tools/mkdict/Mkdict.h"

namespace mkdict {

enum class FoldResult { Ok, OtherCharacter, TooLong, Empty };

// The reason as the report words it.
const char* FoldResultText(FoldResult result);

// out: Windows-1252, 1 to 30 letters of the profile's alphabet.
FoldResult FoldWord(const Profile& profile, std::u32string_view entry, std::string& out);

// out: Windows-1252 synonym text of at most kMaxSynonymLength characters.
constexpr size_t kMaxSynonymLength = 99;
FoldResult FoldSynonym(std::u32string_view text, std::string& out);

// The upper-case base letters of an accented Latin letter (U+00C0..U+017F), or
// empty when it has none.
std::string_view LatinBase(char32_t c);

}  // namespace mkdict
