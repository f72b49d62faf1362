// tarvix-search: the solver's search on the command line.
//
//   tarvix-search [-d N] [--dir DIR] [-n LIMIT] [--set P=LETTERS]... [--no-synonyms] MASK
//
// Lists the words of a dictionary that fit MASK, one per line in UTF-8, in the
// order the solver lists them; a word with synonyms carries " (s)". The end text
// ("More words were found...", "Sorry - No words were found...") goes to standard
// error. Exit status as grep: 0 when words were listed, 1 when none, 2 on any error
// (a write error of the listing included).
//
// --dir is a host path taken as it stands. A mask of more than 30 letters, and a
// --set that names no letter, a non-letter, a backward range or a position
// without '#' in the mask, are errors with their reason.
//
// The whole program lives in RunSearchCli so that tests run it in-process;
// main.cpp only hands over the arguments and the standard outputs.
#pragma once

#include <string>
#include <vector>

#include "solver/cli/Output.h"

namespace cli {

constexpr int kExitListed = 0;
constexpr int kExitNoneListed = 1;
constexpr int kExitError = 2;

// args are the arguments after the program name, UTF-8.
int RunSearchCli(const std::vector<std::string>& args, Output& out, Output& err);
int RunSearchCli(int argc, const char* const* argv, Output& out, Output& err);

}  // namespace cli
