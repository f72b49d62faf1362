// What the installation leaves besides files: the product values, the companions'
// class keys and settings-file blocks, and the uninstall registration. A failed
// write is lost and the run goes on; the writers say whether they failed, so that
// the run can tell the user at its end what is missing.
//
// Paths are stored exactly as the run computed them (Windows-1252), folders with
// their trailing backslash where the run's folders have one.
#pragma once

#include <string>
#include <vector>

#include "setup/install/UninstallRecords.h"
#include "setup/wizard/SetupState.h"

namespace setup {

inline constexpr const char* kVersionDate = "2003-01-05";

// The registry values of one step of the run. Each step's values are written
// together (WriteRegistryValues): one transaction, so a step waits for a locked
// store once and lands whole or not at all.
using RegistryValues = std::vector<ValueRecord>;

// CDROM\Install "Path" and "VersionDate".
RegistryValues InstallSourceValues(const std::string& sourceDir);
// The Solver's first settings, in order: InstallDir "Path" (the source, where a
// compact Solver finds its dictionaries), the three language codes, the
// quick-start switch and the edition's default dictionary (the number
// WriteDefaultDictionary writes for the edition).
RegistryValues SolverValues(const TSetupState& state, const std::string& sourceDir);
// Tarvix\UnInstallInfo "InstalledTo" and "FolderLocation".
RegistryValues UninstallInfoValues(const std::string& targetDir, const std::string& groupDir);

// Writes the values in order, creating the keys they need, in one transaction of
// the store. False, with nothing of them written and the store's reason in why,
// when the store is locked, damaged or refuses a key.
bool WriteRegistryValues(const RegistryValues& values, std::string& why);

// The Builder's folders as its class keys and settings file name them.
struct BuilderPaths {
    std::string Skabelon, ModelOgVej, Gemmested;  // below TargetDir, no trailing backslash
};
BuilderPaths BuilderPathsFor(int builderLanguage, const std::string& targetDir);

// The Builder's five class-key defaults, in order: Dictionary, Skabelon,
// ModelOgVej, Gemmested, CDRom.
RegistryValues BuilderClassKeyValues(const BuilderPaths& paths, const std::string& dataRoot,
                                     const std::string& sourceDir);
// The Drawer's picture folder class key: dataRoot + "Bmps".
RegistryValues DrawerClassKeyValues(const std::string& dataRoot);

// The lines appended to the companions' settings files (without the empty line
// that precedes them).
std::vector<std::string> BuilderSettingsLines(const BuilderPaths& paths, const std::string& cdDrive,
                                              const std::string& targetDir);
std::vector<std::string> DrawerSettingsLines(const std::string& picturesDir);
// Appends an empty line and the lines (CR LF) to an existing regular file; a file
// that cannot be opened for appending is left alone (it is not created). False
// when the block could not be written whole.
bool AppendSettingsBlock(const std::string& file, const std::vector<std::string>& lines);

// The suite's entry below ...\CurrentVersion\UnInstall: DisplayName by edition and
// UninstallString = targetDir + "UnInst.exe" (written with their keys, or not at all).
RegistryValues UninstallRegistrationValues(int setupLanguage, const std::string& targetDir);
std::string UninstallDisplayName(int setupLanguage);
// The key of that entry, below HKEY_LOCAL_MACHINE.
inline constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\UnInstall\\CrossWord Zemble";

}  // namespace setup
