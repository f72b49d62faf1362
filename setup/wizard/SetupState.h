// The setup program's one record of choices. Every wizard page reads and writes it
// directly, and what one page decides for another lies here, never in a page's
// widgets; the installation run only reads it. Plain fields, no behaviour.
#pragma once

#include <string>

namespace setup {

// The edition's language code, fixed when the program is built (6 Danish, 7 German,
// 10 Spanish, 9 English). Each edition's executable links its own definition.
int GetSetupLanguage();

// The setup type page's choice, in the order the page lists it.
enum class TSetupType { Typical, Custom, Compact };

// The custom page's check boxes: which programs, and which of them compact.
struct TProgramBoxes {
    bool Solver = true, CompactSolver = false;
    bool Builder = true, CompactBuilder = false;
    bool Drawer = true, CompactDrawer = false;
};

struct TSetupState {
    // Selects every text and the page sequence: 6, 7, 10, anything else English.
    int SetupLanguage = 9;

    // The German edition's choices; the program flags below follow from them
    // (setup/wizard/SetupType.h), and the way back from the program folder page
    // depends on the setup type.
    TSetupType SetupType = TSetupType::Typical;
    TProgramBoxes CustomBoxes;

    bool InstallSolver = true;
    bool CompactSolver = false;  // meaningful only with InstallSolver
    bool InstallBuilder = true;
    bool CompactBuilder = false;  // no page sets it true
    bool InstallDrawer = true;
    bool CompactDrawer = false;  // no page sets it true

    // 0 until the destination or setup type page is left with Next.
    int SolverMainLanguage = 0;
    int SolverHelpLanguage = 0;
    int SolverDictionaryLanguage = 0;
    int BuilderLanguage = 9;
    int DrawerLanguage = 9;

    // The installation directory is always TargetBaseDir + TargetFolder.
    char TargetDrive = 'c';            // lower-case c when the directory has no drive
    std::string TargetBaseDir;         // ends in a backslash
    std::string TargetFolder;          // no leading or trailing backslash
    std::string ProgramFolder;         // the Start-menu program folder
    std::string StartMenuProgramsDir;  // with trailing backslash
};

// The process's record; SetupLanguage starts as the edition's code.
extern TSetupState SetupState;

// A fresh record for the given edition language, as at program start (tests).
void ResetSetupState(int setupLanguage);

}  // namespace setup
