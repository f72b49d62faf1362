// reg: the registry tool. See RegTool.h for the commands and the file format.
#include <iostream>
#include <string>
#include <vector>

#include "tools/reg/RegTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return regtool::RunReg(args, std::cout, std::cerr);
}
