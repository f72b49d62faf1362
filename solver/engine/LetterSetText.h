// The text form of a letter set, as the letter cells and the advanced-search
// dialog show and edit it: members listed in a given order, a run of members whose
// codes follow one another written as first-last ("A-C"), other members joined by
// ", ", the blank written as "' '". All text is Windows-1252.
//
//   {A, B, C, E}  ->  "A-C, E"        {blank, A}  ->  "' ', A"
#pragma once

#include <string>
#include <string_view>

#include "solver/engine/LetterListUnit.h"
#include "solver/engine/Mask.h"

namespace engine {

// The description with the members taken in the order given (the dialog's grid
// order): a member whose code is one more than the one before continues a run.
std::string DescribeLetters(std::string_view membersInOrder);

// The description with the members in code order, 32 to 255 (what a cell stores).
std::string DescribeLetterSet(const LetterSet& set);

// The set a description names, keeping only letters of the alphabet, except that
// "X-Y" adds every code from X to Y. Separators, quotes and characters outside
// the alphabet are skipped; a blank counts only when quoted ("' '") and present in
// the alphabet.
LetterSet ParseDescription(std::string_view text, const TLetterList& letters);

}  // namespace engine
