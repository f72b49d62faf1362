#include <unistd.h>

#include "platform/Scratch.h"
#include "solver/cli/SearchCli.h"

int main(int argc, char** argv) {
    // A search touches a megabyte or two once (read buffer, index, listed words,
    // output): in huge pages that is a fault or two instead of hundreds.
    platform::EnableScratch(4u << 20);
    cli::FdOutput out(STDOUT_FILENO, /*lineBuffered=*/false);
    cli::FdOutput err(STDERR_FILENO, /*lineBuffered=*/true);
    return cli::RunSearchCli(argc, argv, out, err);
}
