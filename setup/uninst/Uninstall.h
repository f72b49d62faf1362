// The uninstaller's work, without a window: finding the installation it stands
// in, carrying out the plan made for it (RemovalPlan.h), and the texts of its
// questions and report.
//
// Carrying the plan out removes exactly what it says, in this order: the files,
// the desktop's files, the registry values, the folders left empty; then, only
// when all of that worked, the installation's own things (the uninstall
// registration, the uninstaller's desktop entry, UnInst.exe, the log, the
// records, the installation folder), so that a run that failed somewhere keeps
// what a second run needs to finish the job. The report is the plan with the
// outcome of each thing.
//
// Never removed: anything whose host path lies outside the installation folder
// (a symbolic link on the way must not lead outside), fonts (other documents may
// use them; the installation never logged them), the user's own files.
#pragma once

#include <string>
#include <vector>

#include "setup/uninst/RemovalPlan.h"

namespace uninst {

// Finds the folder from the resolved host path of the running program and the
// path it was started by (argv[0], a host path; may be empty): the Windows name
// that the records, the log's own line for UnInst.exe, the start path or the
// registration use, the first whose host path resolves to the same folder. A
// symbolic link on the way (C:\Program Files moved to another disk) thus changes
// nothing.
Location LocateInstallation(const std::string& programHostPath, const std::string& argv0);
// The Location of an installation folder given by its Windows path (tests, tools).
Location LocationOf(const std::string& installDirWin);

// Carries the plan out; each item's outcome tells what happened.
void CarryOut(Plan& plan);

// The texts of the message boxes and the report, in UTF-8.
std::string ConfirmText(const Plan& plan);
std::string NothingToRemoveText(const Plan& plan);
std::string StopText(const Plan& plan);
std::string ReportSummary(const Plan& plan);
std::string ReportDetails(const Plan& plan);

}  // namespace uninst
