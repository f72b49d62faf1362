// What the dictionary writer (DictionaryWriter.h) is given besides the words: the
// thesaurus, and the errors it throws. Apart from the writer's entry point so
// that the parts of the writer need not include it.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Bad input: a missing file, an unknown profile or encoding, a word that does not
// fit the alphabet, an empty result. The command line exits with status 2.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// Anything else that stops a compile: a write error, a layout that does not fit,
// output that fails the check. The command line exits with status 1.
class CompileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One synonym as written: its text, and the word whose group it links to when
// that differs from the text (the real dictionaries fold synonyms for display
// differently from words: "ÄRGER" is listed, "AERGER" is the crossword word).
struct Synonym {
    std::string text;
    std::string key;  // empty: the text itself
    Synonym() = default;
    Synonym(std::string t) : text(std::move(t)) {}  // NOLINT: plain strings in tests
    Synonym(const char* t) : text(t) {}             // NOLINT
    Synonym(std::string t, std::string k) : text(std::move(t)), key(std::move(k)) {}
    const std::string& LinkKey() const { return key.empty() ? text : key; }
};

// Groups in file order. A group's synonyms in the order of the first synonym
// file; the second file sorts them alphabetically (in alphabet order).
struct Thesaurus {
    struct Group {
        std::string head;
        std::vector<Synonym> synonyms;
    };
    std::vector<Group> groups;
};

}  // namespace engine
