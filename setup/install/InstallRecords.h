// What the installation leaves besides files: the product values, the companions'
// class keys and settings-file blocks, and the uninstall registration. Every
// writer here reports nothing: a failed write is lost, and the run goes on.
//
// Paths are stored exactly as the run computed them (Windows-1252), folders with
// their trailing backslash where the run's folders have one.
#pragma once

#include <string>
#include <vector>

#include "setup/wizard/SetupState.h"

namespace setup {

inline constexpr const char* kVersionDate = "2003-01-05";

// CDROM\Install "Path" and "VersionDate".
void WriteInstallSource(const std::string& sourceDir);
// The Solver's first settings, in order: InstallDir "Path" (the source, where a
// compact Solver finds its dictionaries), the three language codes, the
// quick-start switch and the edition's default dictionary (WriteDefaultDictionary,
// which reads the edition from the process's SetupState).
void WriteSolverValues(const TSetupState& state, const std::string& sourceDir);
// Tarvix\UnInstallInfo "InstalledTo" and "FolderLocation".
void WriteUninstallInfo(const std::string& targetDir, const std::string& groupDir);

// The Builder's folders as its class keys and settings file name them.
struct BuilderPaths {
    std::string Skabelon, ModelOgVej, Gemmested;  // below TargetDir, no trailing backslash
};
BuilderPaths BuilderPathsFor(int builderLanguage, const std::string& targetDir);

// The Builder's five class-key defaults, in order: Dictionary, Skabelon,
// ModelOgVej, Gemmested, CDRom.
void WriteBuilderClassKeys(const BuilderPaths& paths, const std::string& dataRoot,
                           const std::string& sourceDir);
// The Drawer's picture folder class key: dataRoot + "Bmps".
void WriteDrawerClassKey(const std::string& dataRoot);

// The lines appended to the companions' settings files (without the empty line
// that precedes them).
std::vector<std::string> BuilderSettingsLines(const BuilderPaths& paths, const std::string& cdDrive,
                                              const std::string& targetDir);
std::vector<std::string> DrawerSettingsLines(const std::string& picturesDir);
// Appends an empty line and the lines (CR LF) to an existing file; a file that
// cannot be opened for appending is left alone (it is not created).
void AppendSettingsBlock(const std::string& file, const std::vector<std::string>& lines);

// The suite's entry below ...\CurrentVersion\UnInstall: DisplayName by edition and
// UninstallString = targetDir + "UnInst.exe"; written only when every key level
// could be opened.
void WriteUninstallRegistration(int setupLanguage, const std::string& targetDir);
std::string UninstallDisplayName(int setupLanguage);

}  // namespace setup
