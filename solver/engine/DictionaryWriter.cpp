// CompileToDir: validates the words and groups, lays out the three files, writes
// them under temporary names, checks them through the loader and only then gives
// them their names.
#include "solver/engine/DictionaryWriter.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "solver/engine/DictFormat.h"
#include "solver/engine/WriterCheck.h"
#include "solver/engine/WriterCollation.h"
#include "solver/engine/WriterSynonymFiles.h"
#include "solver/engine/WriterWordFile.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Makes word bytes fit for an error message: printable ASCII stays, any other byte becomes a hex
// escape, so byte D8 prints as \xD8. A backslash in the word is not doubled.
std::string Printable(const std::string& cp1252) {
    std::string out;
    for (unsigned char c : cp1252) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// Gives the alphabet that CompileToDir uses for checking words, for collation and for both the
// word layout and its verification, so all of them agree on the same letters.
engine::TLetterList LoadedAlphabet(const WriterOptions& options) {
    // The loader's own rule: the Danish letters first for language 6, then the
    // header's letters, repeats ignored.
    engine::TLetterList list;
    list.ClearLetters();
    try {
        if (options.language == engine::kDanishLanguage)
            for (const char* s = engine::kDanishSeedLetters; *s; ++s)
                list.AddLetter(static_cast<unsigned char>(*s));
        for (char c : options.alphabet) {
            if (c == 0) throw InputError("the alphabet holds a zero byte");
            list.AddLetter(static_cast<unsigned char>(c));
        }
    } catch (const InputError&) {
        // This handler must stand before the runtime_error one, so that the zero byte message
        // can't be replaced by the one about 40 letters.
        throw;
    } catch (const std::runtime_error&) {
        throw InputError("the alphabet has more than 40 letters");
    }
    if (!list.HasLetter('A'))
        throw InputError("the alphabet has no A, where every length's stretch starts");
    return list;
}

// The first character must be a letter of the alphabet, while later ones may also come from extra.
// With the default options "TO ORD" passes and " ORD" is refused.
void ValidateWord(const std::string& w, const engine::TLetterList& alphabet,
                  const std::string& extra) {
    if (w.empty() || w.size() > static_cast<size_t>(engine::kMaxWordLength))
        throw InputError("word \"" + Printable(w) + "\" is not 1 to 30 characters long");
    if (!alphabet.HasLetter(static_cast<unsigned char>(w[0])))
        throw InputError("word \"" + Printable(w) +
                         "\" does not start with a letter of the alphabet");
    for (char c : w) {
        // Zero is refused even if extra contains it, because a zero byte ends the word in a
        // record.
        if (c == 0 || (!alphabet.HasLetter(static_cast<unsigned char>(c)) &&
                       extra.find(c) == std::string::npos))
            throw InputError("word \"" + Printable(w) +
                             "\" holds a character outside the alphabet");
    }
}

// Checks only for empty text and zero bytes. Length and alphabet are not tested here, so a head
// that could never be a valid word passes this step; it just matches no entry of words.
void ValidateEntry(const std::string& text, const char* what) {
    if (text.empty()) throw InputError(std::string("an empty ") + what);
    if (text.find('\0') != std::string::npos)
        throw InputError(std::string("a ") + what + " with a zero byte");
}

// Writes scrambled bytes to a temporary name beside the target.
std::string WriteTemporary(const fs::path& target, std::string bytes) {
    // The bytes came by value, so scrambling them leaves a caller's copy plain. CompileToDir
    // relies on this: it still reads the synonym layout after writing it.
    Scramble(bytes);
    // Lying in the target's own folder lets the later rename stay within one file system. The
    // process id keeps two processes compiling to the same target from sharing a temporary file.
    const fs::path temp = target.parent_path() /
                          ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()));
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last bytes, so the stream is tested only afterwards; a full disk may
    // show up no earlier than here.
    out.close();
    if (!out) {
        // The caller has not received this name yet and could not clean it up, so the partial file
        // is removed here.
        std::error_code ec;
        fs::remove(temp, ec);
        throw CompileError("cannot write " + temp.string());
    }
    return temp.string();
}

void RemoveAll(const std::vector<std::string>& paths) {
    // Errors are dropped, so a temporary file that was already renamed, and is therefore gone,
    // does not stop the removal of the others.
    std::error_code ec;
    for (const auto& p : paths) fs::remove(p, ec);
}

}  // namespace

void Scramble(std::string& bytes) {
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ engine::kScrambleMask);
}

int32_t CompileResult::GroupOffset(const std::string& head) const {
    const auto it = groupOffsets.find(head);
    return it == groupOffsets.end() ? -1 : it->second;
}

// Works in strict order: validate all input, lay out the files in memory, write temporary files,
// verify them, rename. Bad words, entries or base names therefore throw before the folder is
// created or anything is written.
CompileResult CompileToDir(const WriterOptions& options, const std::vector<std::string>& words,
                           const Thesaurus& thesaurus, const std::string& hostDir,
                           const FileBases& bases) {
    const engine::TLetterList alphabet = LoadedAlphabet(options);
    for (const auto& w : words) ValidateWord(w, alphabet, options.extraWordChars);
    for (const auto& g : thesaurus.groups) {
        ValidateEntry(g.head, "group head");
        for (const auto& s : g.synonyms) ValidateEntry(s.text, "synonym");
    }
    for (const std::string* b : {&bases.word, &bases.synonym1, &bases.synonym2})
        if (b->empty() || b->find('/') != std::string::npos)
            throw InputError("bad file base name \"" + *b + "\"");

    const Collation collation(alphabet);
    const SynonymFilesLayout synonyms = LayOutSynonymFiles(thesaurus, collation);
    // Runs parallel to words: links[i] belongs to words[i], and the marker stays where no group
    // has that head. With words HUND and KAT and one group HUND, links[0] is the group's offset,
    // links[1] the marker and linkedWords 1. A repeated word is linked and counted each time.
    std::vector<int32_t> links(words.size(), engine::kNoSynonymMarker);
    CompileResult result;
    for (size_t i = 0; i < words.size(); ++i) {
        const auto it = synonyms.headOffsets.find(words[i]);
        if (it != synonyms.headOffsets.end()) {
            links[i] = it->second;
            ++result.linkedWords;
        }
    }
    WordFileLayout wordFile = LayOutWordFile(options.alphabet, alphabet, words, links);

    std::error_code ec;
    // The error code is not read; the directory test that follows decides, so a folder that
    // already exists is fine.
    fs::create_directories(hostDir, ec);
    if (!fs::is_directory(hostDir)) throw CompileError("cannot create the folder " + hostDir);
    const fs::path dir(hostDir);
    const fs::path wordPath = dir / (bases.word + ".cff");
    const fs::path synPath1 = dir / (bases.synonym1 + ".ccf");
    const fs::path synPath2 = dir / (bases.synonym2 + ".ccf");

    // Order matters, as the entries are used by position: word file, first synonym file, then the
    // second if it has its own path.
    std::vector<std::string> temps;
    try {
        temps.push_back(WriteTemporary(wordPath, std::move(wordFile.bytes)));
        temps.push_back(WriteTemporary(synPath1, synonyms.file1));
        if (synPath2 != synPath1) temps.push_back(WriteTemporary(synPath2, synonyms.file2));
        // When both synonym bases are equal, this is temps[1], so the one file serves in both
        // roles. The reference stays valid because nothing is added to temps after it.
        const std::string& temp2 = temps.back();
        if (options.verify) {
            VerifyWordFile(temps[0], temps[1], temp2, options.language, alphabet.AsString(), words,
                           links);
            if (synPath2 != synPath1) VerifySynonymFiles(temps[1], temp2, synonyms);
        }
        // Renaming starts only after verification, so a failed check leaves files already under
        // the final names untouched.
        fs::rename(temps[0], wordPath);
        fs::rename(temps[1], synPath1);
        if (synPath2 != synPath1) fs::rename(temp2, synPath2);
    } catch (const fs::filesystem_error& e) {
        // Some renames may have succeeded by now; RemoveAll deals in temporary names only and does
        // not take those files back.
        RemoveAll(temps);
        throw CompileError(std::string("cannot name the output files: ") + e.what());
    } catch (...) {
        RemoveAll(temps);
        throw;
    }

    result.wordPath = wordPath.string();
    result.synonymPath1 = synPath1.string();
    result.synonymPath2 = synPath2.string();
    // With an error code, file_size does not throw; a failure is stored as -1.
    result.wordFileSize = static_cast<int64_t>(fs::file_size(wordPath, ec));
    result.synonymFileSize = static_cast<int64_t>(synonyms.file1.size());
    result.loadedAlphabet = alphabet.AsString();
    result.wordCount = static_cast<int64_t>(words.size());
    result.recordCount = wordFile.recordCount;
    result.indexRecords = wordFile.indexRecords;
    result.groupCount = static_cast<int>(thesaurus.groups.size());
    result.synonymCount = synonyms.synonymCount;
    result.groupOffsets = synonyms.headOffsets;
    result.synonymOffsets = synonyms.synonymOffsets;
    return result;
}

}  // namespace engine
