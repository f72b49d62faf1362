// mkmedium EDITION DIR --setup FILE --solver FILE --help-dir DIR --dict-dir DIR
//          --font-regular FILE --font-italic FILE --standin FILE
//          [--uninst FILE] [--ie5setup FILE] [--dcom FILE] [--hhupd FILE]
//
// Assembles the installation medium of EDITION (en, da, de, es) in DIR. Exit 0
// when complete, 1 when something could not be had, 2 for bad arguments.
#include <iostream>
#include <map>
#include <string>

#include "setup/install/Medium.h"

int main(int argc, char** argv) {
    const std::map<std::string, int> editions = {{"en", 9}, {"da", 6}, {"de", 7}, {"es", 10}};
    if (argc < 3 || !editions.count(argv[1])) {
        std::cerr << "usage: mkmedium en|da|de|es DIR --setup FILE --solver FILE --help-dir DIR "
                     "--dict-dir DIR --font-regular FILE --font-italic FILE --standin FILE "
                     "[--uninst FILE] [--ie5setup FILE] [--dcom FILE] [--hhupd FILE]\n";
        return 2;
    }
    setup::MediumInputs in;
    const std::map<std::string, std::string*> options = {
        {"--setup", &in.setupProgram},        {"--solver", &in.solverProgram},
        {"--help-dir", &in.helpDir},          {"--dict-dir", &in.dictionaryDir},
        {"--font-regular", &in.fontRegular},  {"--font-italic", &in.fontItalic},
        {"--standin", &in.standInProgram},    {"--uninst", &in.uninstaller},
        {"--ie5setup", &in.browserInstaller}, {"--dcom", &in.dcomInstaller},
        {"--hhupd", &in.helpUpdate},
    };
    for (int i = 3; i < argc; i += 2) {
        const auto it = options.find(argv[i]);
        if (it == options.end() || i + 1 >= argc) {
            std::cerr << "mkmedium: unknown option or missing value: " << argv[i] << "\n";
            return 2;
        }
        *it->second = argv[i + 1];
    }
    const setup::MediumReport report = setup::BuildMedium(editions.at(argv[1]), argv[2], in);
    for (const auto& note : report.notes) std::cout << "mkmedium: note: " << note << "\n";
    for (const auto& error : report.errors) std::cerr << "mkmedium: " << error << "\n";
    return report.Ok() ? 0 : 1;
}
