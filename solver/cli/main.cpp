#include <unistd.h>

#include "solver/cli/SearchCli.h"

int main(int argc, char** argv) {
    cli::FdOutput out(STDOUT_FILENO, /*lineBuffered=*/false);
    cli::FdOutput err(STDERR_FILENO, /*lineBuffered=*/true);
    return cli::RunSearchCli(argc, argv, out, err);
}
