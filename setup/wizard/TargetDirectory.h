// The installation directory (SetupState.TargetBaseDir + TargetFolder): its
// default, how it is set from a base directory and a folder name, and how it is
// shown; and the registry folders the pages start from. Windows-1252 strings.
#pragma once

#include <string>
#include <string_view>

namespace setup {

// HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion "ProgramFilesDir": empty when the
// key or value is missing, "C:\Program Files" when reading fails.
std::string GetProgramFilesDir();
// HKCU\...\Explorer\Shell Folders "Programs": empty when missing,
// "C:\Windows\Start Menu\Programs" when reading fails.
std::string GetStartMenuProgramsDir();

// The last part of the default installation directory, by edition.
std::string DefaultTargetFolder(int language);
// The default Start-menu program folder, by edition.
std::string DefaultProgramFolder(int language);

// Sets TargetDrive (the drive's first character; 'c' without a drive; '\' for a
// network path), TargetBaseDir (base made absolute, ending in a backslash; an
// empty base is the current folder) and TargetFolder (folder without one leading
// and one trailing backslash).
void SetTargetDirectory(std::string_view base, std::string_view folder);

// TargetBaseDir + TargetFolder for display: whole when it fits in limit, else the
// drive and first directory level, "\...\" and the folder name.
std::string ShortenedTargetPath(size_t limit);

}  // namespace setup
