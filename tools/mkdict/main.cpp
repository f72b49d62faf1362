/*
 * Hands the arguments and the standard output and error streams to RunCommandLine.
 */
#include <iostream>

#include "tools/mkdict/Mkdict.h"

int main(int argc, char** argv) { return mkdict::RunCommandLine(argc, argv, std::cout, std::cerr); }
