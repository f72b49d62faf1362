// The main window's test fixture: a window on a small English dictionary with a
// synonym group, compiled for each test (MainUnit_test.cpp, MainUnitLayout_test.cpp).
#pragma once

#include <string>
#include <vector>

#include "solver/app/MainWindowTestSupport.h"
#include "solver/engine/DictionaryWriter.h"

namespace windowtest {

// Words beginning with A outnumber the others, so masks such as A* or AN* give lists of several
// words, while FURY, RAGE and ANGER also serve the synonym group.
inline const std::vector<std::string> kEnglishWords = {
    "ANGEL", "ANGER", "ANGLE", "ARGUE", "AUGUST", "BAG", "CAT", "DOG", "EAGLE", "RAGE", "FURY"};

class Window : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dictDir = prefix.Scratch() + "/dicts";
        Compile(dictDir, {"us3", "uss3a", "uss3b"});
        // This only records the directory and number in the registry, so it has to come before the
        // test calls Open.
        UseDictionaries(dictDir);
    }

    static engine::CompileResult Compile(const std::string& dir, const engine::FileBases& bases,
                                         int language = 9,
                                         const std::vector<std::string>& words = kEnglishWords) {
        engine::Thesaurus thesaurus;
        // ANGER leads to RAGE and FURY, and RAGE leads back to ANGER; FURY gets no group of its
        // own.
        thesaurus.groups.push_back({"ANGER", {"RAGE", "FURY"}});
        thesaurus.groups.push_back({"RAGE", {"ANGER"}});
        engine::WriterOptions options;
        options.language = language;
        return engine::CompileToDir(options, words, thesaurus, dir, bases);
    }

    std::string dictDir;
};

}  // namespace windowtest
