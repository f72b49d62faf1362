// Runs one of the built programs as a shell would, for tests of what only a whole
// process shows: exit status with standard output on a device (/dev/full), the
// close of the registry at exit.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string err;  // what it wrote to standard error
};

// argv[0] is the program's path. Standard output goes to stdoutPath (opened for
// writing, e.g. "/dev/full" or a file), standard input is /dev/null.
ProgramRun RunProgram(const std::vector<std::string>& argv,
                      const std::string& stdoutPath = "/dev/null");

}  // namespace testsupport
