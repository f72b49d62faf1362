/*
 * Works out how many megabytes the chosen programs need and how many the target drive has, and
 * turns both into display text. The choices, target drive and language are read from the global
 * SetupState at each call, so a result is only as current as that state. Figures stay unrounded
 * doubles until they are shown or returned as whole megabytes.
 */
#include "setup/wizard/DiskSpace.h"

#include <cmath>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "setup/wizard/SetupCommon.h"
#include "setup/wizard/SetupState.h"
#include "shared/Language.h"

namespace setup {

namespace {

// Round to the nearest integer, halves to the even neighbour.
long long RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    long long result = static_cast<long long>(floor);
    // A tie moves up only from an odd floor: 2.5 stays 2, 3.5 becomes 4.
    if (diff > 0.5 || (diff == 0.5 && (result % 2 != 0))) ++result;
    return result;
}

}  // namespace

double RequiredSpaceMb() {
    const TSetupState& s = SetupState;
    double total = 0;
    // A compact flag counts only inside its program's block, so it can't take the total below zero
    // when the program is not chosen.
    if (s.InstallSolver) {
        total += 88;
        if (s.CompactSolver) total -= 85;
    }
    if (s.InstallBuilder) {
        total += 20;
        if (s.CompactBuilder) total -= 10.3;
    }
    if (s.InstallDrawer) {
        total += 160;
        if (s.CompactDrawer) total -= 55;
    }
    // With nothing chosen the total is 0, and neither the 3 Mb nor the reserve is added.
    if (total <= 0.004) return total;
    total += 3;
    const bool reserve = !HtmAssociated() || (IsWindows95() && !ChmAssociated()) ||
                         (IsWindows95() && !DcomEnabled());
    if (reserve) total += 160;
    return total;
}

std::string SpaceText(double megabytes) {
    // The unit is picked before rounding, so 1.9999 gives "2048 Kb" and not "2 Mb".
    if (megabytes < 2) return std::to_string(RoundHalfEven(megabytes * 1024)) + " Kb";
    return std::to_string(RoundHalfEven(megabytes)) + " Mb";
}

std::string RequiredSpaceText() { return SpaceText(RequiredSpaceMb()); }

double DriveFreeBytes(int drive) {
    std::string root;
    if (drive == 0) {
        root = platform::ExtractFileDrive(platform::GetCurrentDirectory());
        // Anything but a letter and a colon, such as a network share, has no drive root to query.
        if (root.size() != 2) return -1;
        root += '\\';
    } else {
        root = std::string(1, static_cast<char>(drive + 64)) + ":\\";
    }
    const auto space = platform::GetDiskFreeSpace(root);
    if (!space) return -1;
    return static_cast<double>(space->freeBytesAvailable);
}

int FreeSpaceMb() {
    // The cast to unsigned keeps characters above 127 from going negative. A lower-case 'c' gives
    // 99 - 64 = 35, which DriveFreeBytes turns back into 'c'.
    const int drive = static_cast<unsigned char>(SetupState.TargetDrive) - 64;
    // A failed query gives -1 byte, a tiny negative fraction of a megabyte: its floor is -1, the
    // remainder is above 0.5, and the result rounds up to 0.
    return static_cast<int>(RoundHalfEven(DriveFreeBytes(drive) / 1048576.0));
}

std::string EnoughText() {
    switch (shared::LanguageOf(SetupState.SetupLanguage)) {
        case shared::Language::Danish:
            return "Rigeligt";
        case shared::Language::German:
            return "Genug";
        case shared::Language::Spanish:
            return "Suficiente";
        default:
            return "Enough";
    }
}

std::string FreeSpaceText(int freeMb) {
    if (freeMb <= 1000) return std::to_string(freeMb) + " Mb";
    return EnoughText();
}

std::string FreeSpaceText() { return FreeSpaceText(FreeSpaceMb()); }

}  // namespace setup
