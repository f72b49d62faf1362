// The program on the installation medium that stands in for the companions'
// executables (and for installers not built yet): started under one of their
// names, it says which program it stands for, in a message box when there is a
// display, else on standard output, and changes nothing.
#include <iostream>
#include <string>

#include "setup/install/Medium.h"

#ifdef ZEMBLE_STANDIN_QT
#include <QApplication>
#include <QMessageBox>
#endif

int main(int argc, char** argv) {
    std::string name = argc > 0 ? argv[0] : "";
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::string role = setup::StandInRole(name);
    const std::string text =
        name + " stands in for " +
        (role.empty() ? std::string("a program of the installation medium") : role) +
        ". The real program is not part of this suite; this one only shows where it would be.";
#ifdef ZEMBLE_STANDIN_QT
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        QApplication app(argc, argv);
        QMessageBox::information(nullptr, QString::fromStdString(name),
                                 QString::fromStdString(text));
        return 0;
    }
#endif
    std::cout << text << "\n";
    return 0;
}
