// The writer of the dictionary format (solver/engine/DictFormat.h), beside its
// reader: writes exactly the words and groups it is given (Windows-1252 bytes,
// upper case), duplicates and all, into the three files of a dictionary. The
// dictionary compiler (tools/mkdict) folds real word lists and thesauri and then
// writes through here; a test builds any fixture in a few lines:
//
//     engine::Thesaurus th;
//     th.groups.push_back({"HUND", {"K\xD8TER", "VOVSE", "MYNDE"}});
//     auto out = engine::CompileToDir({}, {"HUND", "KAT", "TO ORD"}, th, dir);
//     // out.wordPath, out.synonymPath1, out.GroupOffset("HUND") ...
//
// Every compile checks its own output through the loader (every word through
// each of its runs, both synonym files entry by entry) and refuses to keep files
// that fail; files are written under temporary names and renamed only when
// complete and checked. The parts: WriterWordFile (the word file's layout),
// WriterSynonymFiles, WriterCollation (the alphabet's order), WriterCheck.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "solver/engine/WriterInput.h"

namespace engine {

struct WriterOptions {
    // The header's letters, in order. With language 6 the loader puts A-Z Æ Ø Å in
    // front of them; the loaded alphabet is what words are checked against and
    // sorted by. It must hold 'A' and, seeded, at most 40 letters.
    std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int language = 9;
    // Characters a word may hold besides the alphabet's letters (e.g. " " for words
    // of several parts). They have no runs of their own.
    std::string extraWordChars = " ";
    // Check the output through the loader before it is kept.
    bool verify = true;
};

// The three file base names; the files are base + ".cff" and synonym bases + ".ccf".
struct FileBases {
    std::string word = "test";
    std::string synonym1 = "tests1";
    std::string synonym2 = "tests2";
};

struct CompileResult {
    std::string wordPath, synonymPath1, synonymPath2;  // host paths
    int64_t wordFileSize = 0;
    int64_t synonymFileSize = 0;  // each of the two
    std::string loadedAlphabet;   // as the loader builds it (seeded for language 6)
    int64_t wordCount = 0;
    int64_t recordCount = 0;  // word records including the closing empty ones
    int indexRecords = 0;     // index records including the closing one
    int groupCount = 0;
    int64_t synonymCount = 0;
    int64_t linkedWords = 0;  // words whose link names a group
    // Offset of each group's head entry, by head (the first group of that head).
    std::unordered_map<std::string, int32_t> groupOffsets;
    // Offset of every synonym entry of each group in the first synonym file, in
    // file order (so paging tests know where page n starts).
    std::vector<std::vector<int32_t>> synonymOffsets;

    // The offset of the group whose head is head, or -1.
    int32_t GroupOffset(const std::string& head) const;
};

// Compiles words (Windows-1252, upper case, 1 to 30 characters, each a letter of
// the loaded alphabet or an extra word character, the first and last a letter)
// and the thesaurus into hostDir (created when missing). A word's link is the
// offset of the first group whose head equals it; a synonym's link is that of its
// LinkKey. Throws InputError or CompileError.
CompileResult CompileToDir(const WriterOptions& options, const std::vector<std::string>& words,
                           const Thesaurus& thesaurus, const std::string& hostDir,
                           const FileBases& bases = {});

// XORs every byte with the scramble mask (its own inverse): for tests that damage
// files on purpose.
void Scramble(std::string& bytes);

}  // namespace engine
