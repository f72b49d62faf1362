/*
 * Holds the scripts' copy of the dictionary table to the C++ catalogue in two ways. The table is
 * parsed here and compared field by field, and the functions of dictionaries.sh are run in bash
 * and their output compared with what the catalogue yields. The remaining test checks the
 * catalogue's own numbering and lookups. The script checks need /bin/bash and the source tree that
 * ZEMBLE_SOURCE_DIR names.
 */
#include "shared/DictionaryCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/RunProgram.h"
#include "platform/testsupport/TempPrefix.h"

namespace {

const std::string kTable = std::string(ZEMBLE_SOURCE_DIR) + "/scripts/dictionaries.table";

// Empty fields between separators are kept, but none is added after a final separator: "a||b|"
// gives "a", "" and "b". A row whose last column is empty therefore comes out one field short.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
    return fields;
}

// The table's rows, comments and blank lines left out.
std::vector<std::vector<std::string>> ScriptRows() {
    std::ifstream in(kTable);
    // When the file cannot be opened this records the failure, the loop reads nothing and the
    // caller gets no rows.
    EXPECT_TRUE(in) << kTable;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(Split(line, '|'));
    return rows;
}

// What the scripts' reader prints for a shell command after sourcing it.
std::string ScriptsSay(const std::string& command) {
    // A new prefix for each call, so the output of one command is never read as that of another.
    testsupport::TempPrefix prefix;
    const std::string out = prefix.Scratch() + "/out";
    // The && keeps the command from running when the source step fails. The command text goes to
    // bash unquoted, so its words are split into a function name and arguments.
    const auto run = testsupport::RunProgram(
        {"/bin/bash", "-c",
         "source '" + std::string(ZEMBLE_SOURCE_DIR) + "/scripts/dictionaries.sh' && " + command},
        out);
    EXPECT_EQ(run.status, 0) << command << ": " << run.err;
    std::ifstream in(out);
    // Trailing newlines are dropped, as command substitution in a shell does, so expected texts
    // are written without them.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string FileNames(const shared::DictionaryInfo& d) {
    return d.WordFile() + " " + d.SynonymFile1() + " " + d.SynonymFile2();
}

}  // namespace

// The scripts and the packaging cannot include the catalogue: their copy must say
// the same of every dictionary, in the same order.
TEST(DictionaryCatalogue, ScriptsTableAgrees) {
    const auto rows = ScriptRows();
    // Must stop the test when the counts differ: the loop indexes kDictionaries by the row number.
    ASSERT_EQ(rows.size(), std::size(shared::kDictionaries));
    for (size_t i = 0; i < rows.size(); ++i) {
        const shared::DictionaryInfo& d = shared::kDictionaries[i];
        const std::vector<std::string>& row = rows[i];
        // A row has 13 columns, of which the first 11 are compared below; the last two are only
        // counted here.
        ASSERT_EQ(row.size(), 13u) << "row " << i + 1 << " of " << kTable;
        // Compared by position, so this order has to follow the table's columns.
        const std::vector<std::string> expected = {std::to_string(d.Number),
                                                   d.Name,
                                                   d.WordBase,
                                                   d.SynonymBase1,
                                                   d.SynonymBase2,
                                                   std::to_string(d.LanguageCode),
                                                   std::to_string(d.Edition),
                                                   d.Profile,
                                                   d.WordLists,
                                                   d.WordListEncoding,
                                                   d.Thesaurus};
        for (size_t f = 0; f < expected.size(); ++f)
            EXPECT_EQ(row[f], expected[f]) << "dictionary " << d.Number << ", field " << f + 1;
    }
}

// What the scripts compute from their table: each dictionary's files, and the
// files an edition's medium must carry.
TEST(DictionaryCatalogue, ScriptsReadTheirTableAsTheCatalogueReads) {
    for (const shared::DictionaryInfo& d : shared::kDictionaries)
        EXPECT_EQ(ScriptsSay("dictionary_files " + std::to_string(d.Number)), FileNames(d));
    for (const int edition :
         {shared::kLangDanish, shared::kLangGerman, shared::kLangEnglish, shared::kLangSpanish}) {
        std::string files;
        // Edition 7 collects dictionaries 1 and 2, six files in catalogue order. Swedish, with
        // edition 0, joins none of the four.
        for (const shared::DictionaryInfo& d : shared::kDictionaries)
            if (d.Edition == edition) files += (files.empty() ? "" : " ") + FileNames(d);
        EXPECT_EQ(ScriptsSay("dictionary_edition_files " + std::to_string(edition)), files);
    }
    // Five packages for six dictionaries: both German ones are in "de", as the next check shows.
    EXPECT_EQ(ScriptsSay("dictionary_packages"), "de da en es sv");
    EXPECT_EQ(
        ScriptsSay("dictionary_package_files de"),
        FileNames(shared::DictionaryByNumber(1)) + " " + FileNames(shared::DictionaryByNumber(2)));
    EXPECT_EQ(ScriptsSay("dictionary_package_sources en"),
              "wamerican-huge wbritish-huge mythes-en-us");
}

TEST(DictionaryCatalogue, NumbersFileNamesAndEditions) {
    // DictionaryByNumber takes row number - 1, so every Number must be its position plus one.
    for (int i = 0; i < shared::kDictionaryCount; ++i)
        EXPECT_EQ(shared::kDictionaries[i].Number, i + 1);
    // Any number that is none of them is the first.
    for (const int number : {0, -1, 7, 1000})
        EXPECT_EQ(shared::DictionaryByNumber(number).Number, 1);
    EXPECT_EQ(FileNames(shared::DictionaryByNumber(6)), "SV3.cff SVs3a.ccf SVs3b.ccf");
    // Swedish words, Danish letters first in the alphabet.
    EXPECT_EQ(shared::DictionaryByNumber(6).LanguageCode, shared::kLangDanish);
    EXPECT_EQ(shared::DictionaryByNumber(6).WordLanguage, shared::kLangSwedish);

    struct Case {
        int setupLanguage, dictionary;
    };
    // German gives 1, the first of its two rows. 29 and 0 are turned into English before the
    // search, so they give 4 and not the Swedish row, whatever its WordLanguage or its Edition of
    // 0.
    for (const Case& c : {Case{6, 3}, Case{7, 1}, Case{10, 5}, Case{9, 4}, Case{29, 4}, Case{0, 4}})
        EXPECT_EQ(shared::EditionDictionary(c.setupLanguage), c.dictionary) << c.setupLanguage;
}
