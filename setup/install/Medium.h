// The installation medium: the folder that the setup program installs from, laid
// out as the manifest expects around the setup program. scripts/build-medium and
// the tests assemble it here, from the build's programs and a dictionary folder;
// the companions' files, which this suite does not contain, become small
// stand-ins with the manifest's names, counts and folders, and their executables
// a copy of the stand-in program, which says what it stands for.
//
// All paths here are host paths (UTF-8); the names inside the medium come from
// the manifest (Windows-1252) and are converted.
#pragma once

#include <string>
#include <vector>

namespace setup {

struct MediumInputs {
    std::string setupProgram;    // the edition's setup executable, becomes "Setup.exe"
    std::string solverProgram;   // the solver, becomes "tarvix.exe"
    std::string helpDir;         // holds the four help files
    std::string dictionaryDir;   // holds the solver dictionaries
    std::string fontRegular;     // a TrueType font, becomes "Fonts\techncln.ttf"
    std::string fontItalic;      // its italic, becomes "Fonts\techncli.ttf"
    std::string standInProgram;  // the companions' stand-in executable
    // Programs that may not be built yet; an empty path puts the stand-in program
    // in their place and adds a note.
    std::string uninstaller;       // becomes "UnInst.exe"
    std::string browserInstaller;  // "ie5\<lang>\ie5setup.exe"
    std::string dcomInstaller;     // "ie5\<lang>\Dcom95.exe"
    std::string helpUpdate;        // "HHUpd\<lang>\hhupd.exe"
};

struct MediumReport {
    std::vector<std::string> errors;  // what could not be had; the medium is incomplete
    std::vector<std::string> notes;   // placeholders used
    bool Ok() const { return errors.empty(); }
};

// Writes the medium of an edition (6, 7, 10, other English) into hostDir, which
// is created when missing. The files of the other dictionaries of the catalogue
// that lie in dictionaryDir are carried too, so that a compact Solver can switch.
MediumReport BuildMedium(int setupLanguage, const std::string& hostDir, const MediumInputs& inputs);

// The name of the language subfolder below "ie5\" and "HHUpd\": da, de, es, en.
std::string InstallerLanguageFolder(int setupLanguage);

// What the stand-in program says it stands for, by the name it was started as
// ("Bygger.exe" names the Danish Builder); empty for a name the manifest lacks.
std::string StandInRole(const std::string& fileName);

}  // namespace setup
