// The disk space model: what the chosen programs need and what the target drive
// has, in megabytes, and how both are shown.
//
//   program   full   compact
//   Solver     88      3
//   Builder    20      9.7
//   Drawer    160    105
//
// On top, when anything is chosen: 3 Mb, and 160 Mb more while the system still
// lacks a component that the completion page would install (no browser; or, on
// Windows 95, no compiled-help viewer or no DCOM).
#pragma once

#include <string>

namespace setup {

// Megabytes needed for the program flags of SetupState (0 when none is chosen).
double RequiredSpaceMb();
// Below 2 Mb in Kb ("0 Kb"), else in Mb ("271 Mb"); rounded half to even.
std::string RequiredSpaceText();
std::string SpaceText(double megabytes);

// Free megabytes on SetupState.TargetDrive, rounded; 0 when it cannot be queried.
int FreeSpaceMb();
// Free bytes of a drive: 0 the current drive, 1 A, 2 B, 3 C ...; -1 on failure.
double DriveFreeBytes(int drive);
// The word shown instead of a free-space figure above 1000 Mb.
std::string EnoughText();
// The free-space display rule: "N Mb" up to 1000, EnoughText above.
std::string FreeSpaceText();
std::string FreeSpaceText(int freeMb);

}  // namespace setup
