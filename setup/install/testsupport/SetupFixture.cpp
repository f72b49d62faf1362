/*
 * Builds a small installation medium for tests and works out which files a run from it should
 * leave. BuildFixtureMedium fills a work folder with inputs, has WriteFixtureDictionary compile
 * the dictionaries there with mkdict, and hands the paths to setup::BuildMedium; if either step
 * fails, it throws std::runtime_error. ExpectedInstalledFiles takes its list from the setup's own
 * manifest as Windows paths, while ListFiles reads the disk and gives relative host paths, so a
 * comparison has to convert one into the other.
 */
#include "setup/install/testsupport/SetupFixture.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/testsupport/TempPrefix.h"
#include "platform/testsupport/TempXdg.h"
#include "setup/install/Manifest.h"
#include "setup/install/Medium.h"
#include "shared/Language.h"

namespace setuptest {

namespace fs = std::filesystem;

const std::vector<std::string> kFixtureWords = {"CAT", "COT", "CUT", "DOG", "HORSE", "ZEBRA"};

void WriteFixtureDictionary(const std::string& hostDir, const shared::DictionaryInfo& d) {
    const std::string words = hostDir + "/." + d.WordBase + ".words";
    std::string list;
    for (const auto& w : kFixtureWords) list += w + "\n";
    testsupport::WriteHostFile(words, list);
    const auto run = testsupport::RunProgram(
        {std::string(ZEMBLE_BIN_DIR) + "/mkdict", "--profile", d.Profile, "--words", words, "--out",
         hostDir, "--base", d.WordBase, "--syn1", d.SynonymBase1, "--syn2", d.SynonymBase2});
    // The word list goes before the exit code is looked at, so a failed mkdict does not leave it
    // among the dictionaries either.
    fs::remove(words);
    if (run.exitCode != 0)
        throw std::runtime_error(std::string("mkdict failed for ") + d.WordBase + ": " +
                                 run.output);
}

void BuildFixtureMedium(int setupLanguage, const std::string& hostDir,
                        const std::string& solverProgram, const std::string& setupProgram) {
    // The inputs lie beside the medium, not in it: hostDir "/tmp/m/9" gives "/tmp/m/9.in". A
    // trailing slash would make filename() empty and put the folder inside the medium as ".in". It
    // is not removed here, so the caller's clean-up must cover the parent folder.
    const fs::path work =
        fs::path(hostDir).parent_path() / (fs::path(hostDir).filename().string() + ".in");
    fs::create_directories(work / "dict");
    fs::create_directories(work / "help");
    // Every dictionary an edition ships.
    for (const shared::DictionaryInfo& d : shared::kDictionaries)
        if (d.Edition != 0) WriteFixtureDictionary((work / "dict").string(), d);
    for (const char* help : {"Tarvix.chm", "Rizov.chm", "Riredez.chm", "Revodazo.chm"})
        testsupport::WriteHostFile((work / "help" / help).string(), std::string("help ") + help);
    const std::string program = (work / "program").string();
    testsupport::WriteHostFile(program, "a program of the medium\n");
    testsupport::WriteHostFile((work / "regular.ttf").string(), std::string(300, 'R'));
    testsupport::WriteHostFile((work / "italic.ttf").string(), std::string(200, 'I'));

    setup::MediumInputs in;
    in.setupProgram = setupProgram.empty() ? program : setupProgram;
    in.solverProgram = solverProgram.empty() ? program : solverProgram;
    in.helpDir = (work / "help").string();
    in.dictionaryDir = (work / "dict").string();
    in.fontRegular = (work / "regular.ttf").string();
    in.fontItalic = (work / "italic.ttf").string();
    in.standInProgram = program;
    in.uninstaller = program;
    const auto report = setup::BuildMedium(setupLanguage, hostDir, in);
    if (!report.Ok())
        throw std::runtime_error("fixture medium incomplete: " + report.errors.front());
}

// The destructor registers null, not whatever was registered before, so the lifetimes of two
// recorders must not overlap.
RecordingDialogs::RecordingDialogs() { platform::SetDialogs(this); }
RecordingDialogs::~RecordingDialogs() { platform::SetDialogs(nullptr); }

std::vector<std::string> ExpectedInstalledFiles(const setup::TSetupState& s,
                                                const std::string& sourceDir) {
    using G = setup::ManifestGroup;
    const setup::InstallFolders f = setup::ComputeFolders(s, sourceDir);
    std::vector<std::string> out;
    // Appends to out at once, so the order of the add calls below is the order of the result.
    auto add = [&](G g, bool when) {
        if (!when) return;
        for (const auto& e : setup::GroupEntries(g, s)) {
            const std::string target = setup::RootFolder(f, e.root) + e.target;
            if (!e.folder) {
                out.push_back(target);
                continue;
            }
            // Only the name after the last backslash is kept: "Pics\a.bmp" with the target "C:\X\"
            // gives "C:\X\a.bmp". A name without a backslash stays whole, because npos + 1 is 0.
            // No separator is added, so a folder's target must end with one.
            for (const auto& file : setup::FolderStandInFiles(e.source))
                out.push_back(target + file.substr(file.rfind('\\') + 1));
        }
    };
    add(G::Uninstaller, true);
    add(G::DanishStartup, setup::LanguageChoice(s.SetupLanguage) == shared::kLangDanish);
    add(G::SolverProgram, s.InstallSolver);
    // A compact solver still gets its program group; only the dictionaries are held back.
    add(G::SolverDictionaries, s.InstallSolver && !s.CompactSolver);
    for (G g : {G::BuilderTemplates, G::BuilderLanguage, G::BuilderCommon, G::BuilderFolders})
        add(g, s.InstallBuilder);
    add(G::BuilderDictionaries, s.InstallBuilder && !s.CompactBuilder);
    add(G::DrawerLanguage, s.InstallDrawer);
    add(G::DrawerCommon, s.InstallDrawer);
    add(G::DrawerWordList, s.InstallDrawer);
    add(G::DrawerSamples, s.InstallDrawer);
    add(G::DrawerPictureFolders, s.InstallDrawer && !s.CompactDrawer);
    add(G::DrawerPictureFile, s.InstallDrawer && !s.CompactDrawer);
    return out;
}

std::vector<std::string> ListFiles(const std::string& hostDir) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that is not there gives an empty list instead of an exception.
    if (!fs::is_directory(hostDir, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(hostDir, ec))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), hostDir).string());
    // Directory iteration has no fixed order, so only the sorted list can be compared between
    // runs.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace setuptest
