/*
 * Spawns a program directly, waits for it, and returns its exit status with what it wrote to
 * standard error. That stream goes to a temporary file rather than a pipe, so the parent can wait
 * first and read afterwards: a child with much to say cannot block on a full pipe.
 */
#include "platform/testsupport/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace testsupport {

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& stdoutPath) {
    ProgramRun run;
    char errTemplate[] = "/tmp/zemble-stderr-XXXXXX";
    const int errFd = mkstemp(errTemplate);
    if (errFd < 0) return run;
    // From here the open descriptors alone keep the file alive, so nothing needs removing on the
    // later paths.
    unlink(errTemplate);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    char buf[4096];
    ssize_t n;
    // The child wrote through a duplicate that shares this file offset, so without the rewind the
    // read would start at the end.
    lseek(errFd, 0, SEEK_SET);
    while ((n = read(errFd, buf, sizeof buf)) > 0) run.err.append(buf, static_cast<size_t>(n));
    close(errFd);
    return run;
}

}  // namespace testsupport
