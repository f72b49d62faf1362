#include <iostream>

#include "solver/cli/SearchCli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return cli::RunSearchCli(argc, argv, std::cout, std::cerr);
}
