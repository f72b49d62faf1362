// Helpers for the setup's tests: a small installation medium built in the test
// (fixture dictionaries compiled by mkdict, stand-in files for the
// rest), recorders for the run's desktop services and the message boxes, and a
// look at what an installation left behind.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "setup/install/InstallServices.h"
#include "setup/wizard/SetupState.h"
#include "shared/DictionaryCatalogue.h"

namespace setuptest {

// Words every fixture dictionary holds, so that a search after an installation
// has something to find ("C?T" lists CAT, COT and CUT).
extern const std::vector<std::string> kFixtureWords;

// Compiles the three files of a dictionary of the catalogue from the fixture words
// into hostDir, with the mkdict program of the build and the dictionary's profile.
void WriteFixtureDictionary(const std::string& hostDir, const shared::DictionaryInfo& dictionary);

// Builds the medium of an edition in hostDir: fixture dictionaries, a small file
// for every program (the setup program, the solver) unless real ones are given,
// and the stand-ins. solverProgram and setupProgram are host paths or empty.
void BuildFixtureMedium(int setupLanguage, const std::string& hostDir,
                        const std::string& solverProgram = {},
                        const std::string& setupProgram = {});

// Every call of the run's desktop services, as one line each.
class RecordingServices : public setup::InstallServices {
  public:
    void InitializeCom() override { calls.push_back("InitializeCom"); }
    int32_t CreateShellLink(const std::string& target, const std::string& linkFile,
                            const std::string& description, const std::string& workingDir,
                            bool& entryWritten) override {
        calls.push_back("Link " + linkFile + " -> " + target + " | " + description + " | " +
                        workingDir);
        entryWritten = true;
        return 0;
    }
    bool WriteUninstallEntry(const std::string& groupDir, const std::string& nameUtf8,
                             const std::string& installDir) override {
        calls.push_back("UninstallEntry " + groupDir + " " + nameUtf8 + " -> " + installDir);
        return true;
    }
    void AddFontResource(const std::string& fontFile) override {
        calls.push_back("Font " + fontFile);
    }
    bool DdeExecute(const std::string& service, const std::string& command) override {
        calls.push_back("Dde " + service + " " + command);
        return true;
    }
    std::vector<std::string> calls;
};

// Message boxes answered from a script (Yes when the script is empty), each one
// recorded as "caption|text"; the cursor's changes are recorded too.
class RecordingDialogs : public platform::Dialogs {
  public:
    RecordingDialogs();
    ~RecordingDialogs() override;
    platform::MsgResult MessageBox(const std::string& caption, const std::string& text,
                                   platform::MsgButtons, platform::MsgIcon) override {
        shown.push_back(caption + "|" + text);
        if (answers.empty()) return platform::MsgResult::Yes;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    void Beep() override {}
    void SetScreenCursor(platform::CursorShape shape) override { cursors.push_back(shape); }

    std::deque<platform::MsgResult> answers;
    std::vector<std::string> shown;
    std::vector<platform::CursorShape> cursors;
};

// What an installation with these choices leaves in the target folder, as Windows
// paths in the order the run copies them (a file copied twice is named twice),
// without the uninstall log; the Builder's dictionaries all count as answered yes.
std::vector<std::string> ExpectedInstalledFiles(const setup::TSetupState& state,
                                                const std::string& sourceDir);

// Every regular file below hostDir, as paths relative to it (sorted).
std::vector<std::string> ListFiles(const std::string& hostDir);

}  // namespace setuptest
