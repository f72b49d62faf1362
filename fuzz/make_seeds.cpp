// Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from small
// dictionaries compiled by mkdict's library, in the input layouts the targets
// read. Run from the repository root: build-fuzz/fuzz/make_seeds fuzz/corpus
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/ShellLink.h"
#include "solver/engine/DictFormat.h"
#include "tools/mkdict/Mkdict.h"

namespace fs = std::filesystem;

namespace {

// Gives a compiled file's bytes with the scrambling undone, since MemoryFile::Set applies it again
// inside the target. A file that cannot be opened reads as an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    mkdict::Scramble(s);  // the targets take unscrambled files
    return s;
}

// Creates missing parent folders and replaces a seed of the same name; other files already in the
// folder stay.
void Write(const fs::path& dir, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

// Low byte first, as fuzz::Input::Word reads it: 300 becomes 0x2C 0x01. Only the low 16 bits are
// kept. The braces build a string of two chars; parentheses would mean a repeat count and a char.
std::string Le16(size_t n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
}

struct Files {
    std::string word, syn1, syn2;
    // Kept for GroupOffset; its paths point into the scratch folder, which main deletes at the
    // end.
    mkdict::CompileResult result;
};

Files Compile(const mkdict::Options& options, const std::vector<std::string>& words,
              const mkdict::Thesaurus& thesaurus, const fs::path& scratch) {
    Files f;
    f.result = mkdict::CompileToDir(options, words, thesaurus, scratch.string());
    f.word = Read(f.result.wordPath);
    f.syn1 = Read(f.result.synonymPath1);
    f.syn2 = Read(f.result.synonymPath2);
    return f;
}

// A mask byte for the letter at index i of the alphabet A..Z.
char Letter(char c) { return static_cast<char>(((c - 'A') << 2) | 3); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_seeds CORPUS_DIR\n";
        return 2;
    }
    const fs::path corpus = argv[1];
    const fs::path scratch = fs::temp_directory_path() / "zemble-seeds";

    mkdict::Thesaurus thesaurus;
    thesaurus.groups.push_back({"CAT", {"PUSS", "KITTY", "MOUSER"}});
    // 450 synonyms, HOUND 0 to HOUND 449, give the "pages" seed a long group to start in.
    mkdict::Thesaurus::Group big{"DOG", {}};
    for (int i = 0; i < 450; ++i) big.synonyms.push_back("HOUND " + std::to_string(i));
    thesaurus.groups.push_back(big);
    // CAT is a synonym here and also the head of its own group, while PILOT heads none.
    thesaurus.groups.push_back({"ACE", {"PILOT", "CAT"}});
    const Files english =
        Compile({}, {"CAT", "COT", "CUT", "DOG", "ACE", "AXE", "APE", "CAFE", "TO BE"}, thesaurus,
                scratch / "en");
    mkdict::Options danish;
    // The three letters after Z are single Latin-1 bytes. In the word list below, "\xC6" stands
    // apart from "BLE" because a hex escape would swallow the B as another digit.
    danish.alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC6\xD8\xC5";
    danish.language = 6;
    mkdict::Thesaurus th2;
    th2.groups.push_back({"HUND", {"K\xD8TER", "VOVSE"}});
    const Files dk = Compile(danish,
                             {"HUND", "K\xD8TER", "VOVSE",
                              "\xC6"
                              "BLE",
                              "\xC5"},
                             th2, scratch / "da");

    // fuzz_dictionary: options, mask, 32 set bytes, two lengths, the three files.
    auto dictionaryInput = [](char options, const std::string& mask, const Files& f) {
        // The target always takes 32 set bytes, so they are present even when the mask has no '#'.
        // The word file goes last and needs no length: it is whatever remains.
        return std::string(1, options) + static_cast<char>(mask.size()) + mask +
               std::string(32, '\x55') + Le16(f.syn1.size()) + Le16(f.syn2.size()) + f.syn1 +
               f.syn2 + f.word;
    };
    const fs::path dict = corpus / "fuzz_dictionary";
    // Letter('C') is (2 << 2) | 3 = 11; the target sees 11 & 3 = 3, a letter, and 11 >> 2 = 2, the
    // index of C. The plain 0 between is '?'.
    Write(dict, "c-t", dictionaryInput(0, {Letter('C'), 0, Letter('T')}, english));
    Write(dict, "star", dictionaryInput(4, {1}, english));
    Write(dict, "a-star", dictionaryInput(2, {Letter('A'), 1}, english));
    // The mask is "#?T". Set byte 0x55 has its even bits set, so a '#' at position 0 gets letters,
    // while one at an odd position would get none.
    Write(dict, "sets", dictionaryInput(8, {2, 0, Letter('T')}, english));
    // Option bit 0 makes the target pass 6, the language these files were compiled with. Four '?'
    // fit the four-letter words.
    Write(dict, "danish", dictionaryInput(1, {0, 0, 0, 0}, dk));
    // Anagram searches (bit 6; bit 7 filters the index): the kind by the mask's length.
    const std::string tac = {Letter('T'), Letter('A'), Letter('C'), 0};
    Write(dict, "anagram", dictionaryInput(64, tac, english));
    // 192 is bits 6 and 7. Five mask bytes give 5 % 4 = 1, the WordsFrom kind.
    Write(dict, "words-from", dictionaryInput(static_cast<char>(192), tac + Letter('E'), english));
    Write(dict, "phrase", dictionaryInput(64, tac + tac.substr(0, 2), english));
    // Seven mask bytes give 7 % 4 = 3, a phrase bounded by word count; bit 0 of 193 raises
    // maxWords from 2 to 3.
    Write(dict, "anagram-sets",
          dictionaryInput(static_cast<char>(193), tac + tac.substr(0, 3), english));

    // fuzz_synonyms: start offset, actions, a length, the two files.
    auto synonymsInput = [](int32_t start, const std::string& actions, const Files& f) {
        return Le16(static_cast<size_t>(start)) + static_cast<char>(actions.size()) + actions +
               Le16(f.syn1.size()) + f.syn1 + f.syn2;
    };
    const fs::path syn = corpus / "fuzz_synonyms";
    const int32_t dog = english.result.GroupOffset("DOG");
    Write(syn, "pages", synonymsInput(dog, {2, 2, 1, 0, 3, 1, 4, 2, 5}, english));
    // 5 and 12 both leave 5 modulo 7, a double click, but aim at different places in the memo; 4
    // presses sort between them.
    Write(syn, "cat", synonymsInput(english.result.GroupOffset("CAT"), {5, 12, 4, 5}, english));
    Write(syn, "danish", synonymsInput(dk.result.GroupOffset("HUND"), {2, 4, 1}, dk));

    const fs::path words = corpus / "fuzz_wordlist";
    // Byte 0 picks the first profile and UTF-8. The last entry, 40 letters, is over the 30 the
    // target allows in a kept word.
    Write(words, "utf8-de",
          std::string(1, 0) +
              "Hund\nK\xC3\xB6ter\nStra\xC3\x9F"
              "e\nAbc-def\n"
              "zu Hause\r\n\n  blank  \n" +
              std::string(40, 'x') + "\n");
    // The high four bits choose the encoding: 0x12 >> 4 is 1, Latin1, and 0x34 below gives 3,
    // Windows1252.
    Write(words, "latin1",
          std::string(1, 0x12) +
              "\xC6"
              "ble\n\xF8l\nmus\n");
    Write(words, "cp1252", std::string(1, 0x34) + "caf\xE9\n\x80uro\nna\xEFve\n");

    const fs::path th = corpus / "fuzz_thesaurus";
    // The last entry announces 9999999 meaning lines and the input ends right after it; "broken
    // line" has no bar at all.
    Write(th, "utf8",
          std::string(1, 0) +
              "UTF-8\nhund|2\n(noun)|k\xC3\xB6ter|vovse (colloquial)\n(noun)|mynde|"
              "hund\nkat|1\n(noun)|mis|killing...\nbroken line\nx|9999999\n");
    Write(th, "latin1", std::string(1, 2) + "ISO8859-1\nhus|1\n(-)|bolig|hjem\n");

    const fs::path reg = corpus / "fuzz_reg_import";
    Write(reg, "utf8",
          "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\CrossWord Zemble\\Tarvix]\n"
          "\"MainLanguage\"=dword:00000009\n\"Path\"=\"C:\\\\Program Files\\\\\"\n"
          "@=\"default\"\n\"Lines\"=hex(1):6f,6e,0d,0a,00\n"
          "\"Bytes\"=hex:01,02,\\\n  ff\n\"Euro \xE2\x82\xAC\"=\"\xC3\x84\"\n");
    // CRLF line ends and a single-byte letter in the key, where the seed above has bare LF and
    // UTF-8. The target skips the two deletions in its round trip.
    Write(reg, "windows",
          "REGEDIT4\r\n; comment\r\n[HKEY_CURRENT_USER\\\xC4rger]\r\n"
          "\"Old\"=-\r\n\"N\"=hex(4):0a,00,00,00\r\n\"E\"=hex(2):25,00\r\n"
          "[-HKEY_CURRENT_USER\\Gone]\r\n");
    const fs::path link = corpus / "fuzz_shell_link";
    platform::ShellLinkData data;
    data.path = "C:\\Program Files\\Crossword\\Tarvix\\tarvix.exe";
    data.description = "Find words";
    data.workingDir = "C:\\Program Files\\Crossword\\Tarvix\\";
    Write(link, "tarvix", *platform::EncodeShellLink(data));
    // The same data object is reused, so this link keeps the working folder set for the first one.
    data.path = "C:\\Program Files\\Crossword\\Tarvix\\Tarvix.chm";
    data.arguments = "--page \"x y\"";
    data.iconLocation = "C:\\windows\\help.ico";
    data.description = "Help for the Tarvix \xE9";
    Write(link, "help", *platform::EncodeShellLink(data));
    fs::remove_all(scratch);
    std::cout << "seeds written to " << corpus << "\n";
    return 0;
}
