#include "setup/install/Medium.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/Text.h"
#include "setup/install/Manifest.h"
#include "shared/DictionaryCatalogue.h"
#include "shared/Language.h"

namespace setup {

namespace fs = std::filesystem;

namespace {

// A medium path ("Dic\DeWort1.dic") as a host path below root.
fs::path HostPath(const fs::path& root, const std::string& winPath) {
    // Replacing bytes after the conversion is sound because UTF-8 never uses the backslash's value
    // inside a longer character. The path must be relative, since joining an absolute one would
    // drop root.
    std::string utf8 = platform::AnsiToUtf8(winPath);
    std::replace(utf8.begin(), utf8.end(), '\\', '/');
    return root / utf8;
}

bool CopyInto(const std::string& from, const fs::path& to, bool executable, MediumReport& report) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    // An empty source has no name to report, so the message then gives the target's file name.
    if (from.empty() || !fs::is_regular_file(from, ec)) {
        report.errors.push_back("missing " + (from.empty() ? to.filename().string() : from));
        return false;
    }
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        report.errors.push_back("cannot copy " + from + " to " + to.string() + ": " + ec.message());
        return false;
    }
    // Set outright, so the result does not depend on the mode the source file had.
    fs::permissions(to, executable ? fs::perms(0755) : fs::perms(0644), ec);
    return true;
}

void WriteText(const fs::path& to, const std::string& text, MediumReport& report) {
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    // Binary mode keeps the "\r\n" in the texts as it is on every host. A failed open also leaves
    // the stream false, so the test below covers a folder that could not be made.
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) report.errors.push_back("cannot write " + to.string());
}

// The contents of a companion's stand-in file: a settings file reads as one, the
// rest say what they stand for.
std::string StandInContents(const std::string& name) {
    // Both forms count as settings: "BuilderDE.in_" as stored on the medium and "Builder.ini",
    // which is stored under its final name.
    const std::string upper = platform::AnsiUpperCase(name);
    const auto ext = upper.size() > 4 ? upper.substr(upper.size() - 4) : std::string();
    if (ext == ".IN_" || ext == ".INI")
        return "[Settings]\r\n; stand-in settings of a crossword companion "
               "program\r\nVersion=1\r\n";
    return "Stand-in for the crossword companion file " + platform::AnsiToUtf8(name) + "\r\n";
}

// A program that may not be built yet: the stand-in program takes its place.
void CopyProgramOrStandIn(const std::string& program, const std::string& standIn,
                          const fs::path& to, MediumReport& report) {
    if (!program.empty()) {
        CopyInto(program, to, true, report);
        return;
    }
    if (CopyInto(standIn, to, true, report))
        report.notes.push_back(to.filename().string() + " is the stand-in program (not built yet)");
}

}  // namespace

// For example 7 gives "de", and an unlisted code such as 12 gives "en". BuildMedium uses the name
// below both ie5 and HHUpd.
std::string InstallerLanguageFolder(int setupLanguage) {
    switch (shared::LanguageOf(LanguageChoice(setupLanguage))) {
        case shared::Language::Danish:
            return "da";
        case shared::Language::German:
            return "de";
        case shared::Language::Spanish:
            return "es";
        default:
            return "en";
    }
}

std::string StandInRole(const std::string& fileName) {
    const std::string upper = platform::AnsiUpperCase(fileName);
    for (int lang : {6, 7, 10, 9}) {
        if (upper == platform::AnsiUpperCase(BuilderExecutable(lang)))
            return "the crossword Builder, the suite's crossword construction program";
        if (upper == platform::AnsiUpperCase(DrawerExecutable(lang)))
            return "the crossword Drawer, the suite's crossword drawing program";
    }
    // Compared with the upper-cased name, so these literals have to stay in capitals.
    if (upper == "UNINST.EXE") return "the uninstaller of the crossword programs";
    if (upper == "IE5SETUP.EXE") return "the web browser installer";
    if (upper == "DCOM95.EXE") return "the DCOM installer";
    if (upper == "HHUPD.EXE") return "the compiled-help update";
    return {};
}

// The folder is not emptied first: files of the same name are replaced, and others from an earlier
// build stay.
MediumReport BuildMedium(int setupLanguage, const std::string& hostDir, const MediumInputs& in) {
    MediumReport report;
    const fs::path root(hostDir);
    std::error_code ec;
    fs::create_directories(root, ec);

    CopyInto(in.setupProgram, root / "Setup.exe", true, report);
    for (const auto& file : MediumFiles(setupLanguage)) {
        const fs::path to = HostPath(root, file.path);
        // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so "UnInst.exe" stays
        // whole while "Fonts\techncln.ttf" gives "techncln.ttf".
        const std::string name = platform::AnsiToUtf8(file.path.substr(file.path.rfind('\\') + 1));
        switch (file.kind) {
            case MediumFile::Kind::Uninstaller:
                CopyProgramOrStandIn(in.uninstaller, in.standInProgram, to, report);
                break;
            case MediumFile::Kind::Solver:
                CopyInto(in.solverProgram, to, true, report);
                break;
            case MediumFile::Kind::SolverHelp: {
                // The help is compiled by its own part of the build; a medium without
                // it still installs, and the Solver reports the missing file when asked.
                const fs::path help = fs::path(in.helpDir) / name;
                // The empty test matters because an empty folder joined with the name would look
                // in the current directory.
                if (in.helpDir.empty() || !fs::is_regular_file(help, ec)) {
                    WriteText(to, "Help file not built: " + name + "\r\n", report);
                    report.notes.push_back(name + " is a placeholder (no compiled help in " +
                                           in.helpDir + ")");
                } else {
                    CopyInto(help.string(), to, false, report);
                }
                break;
            }
            case MediumFile::Kind::SolverDictionary:
                // Unlike a help file, a missing dictionary is an error.
                CopyInto((fs::path(in.dictionaryDir) / name).string(), to, false, report);
                break;
            case MediumFile::Kind::Font:
                // Any name but the regular font's takes the italic file, so a third font in
                // MediumFiles would need its own case here.
                CopyInto(name == "techncln.ttf" ? in.fontRegular : in.fontItalic, to, false,
                         report);
                break;
            case MediumFile::Kind::CompanionExecutable:
                CopyInto(in.standInProgram, to, true, report);
                break;
            case MediumFile::Kind::CompanionFile:
            case MediumFile::Kind::Bitmap:
                WriteText(to, StandInContents(name), report);
                break;
        }
    }

    // The other dictionaries, for a compact Solver that switches to them.
    if (!in.dictionaryDir.empty()) {
        for (const shared::DictionaryInfo& d : shared::kDictionaries)
            for (const std::string& name : {d.WordFile(), d.SynonymFile1(), d.SynonymFile2()}) {
                const fs::path from = fs::path(in.dictionaryDir) / name;
                const fs::path to = root / name;
                // Dictionaries the loop above has placed are left alone, and one missing from
                // dictionaryDir is passed over without an error, as this edition does not install
                // it.
                if (fs::is_regular_file(from, ec) && !fs::exists(to, ec))
                    fs::copy_file(from, to, ec);
            }
    }

    const std::string lang = InstallerLanguageFolder(setupLanguage);
    CopyProgramOrStandIn(in.browserInstaller, in.standInProgram,
                         root / "ie5" / lang / "ie5setup.exe", report);
    CopyProgramOrStandIn(in.dcomInstaller, in.standInProgram, root / "ie5" / lang / "Dcom95.exe",
                         report);
    CopyProgramOrStandIn(in.helpUpdate, in.standInProgram, root / "HHUpd" / lang / "hhupd.exe",
                         report);
    // Only the German list puts files in Dic, so the other editions get the folder from here.
    fs::create_directories(root / "Dic", ec);
    return report;
}

}  // namespace setup
