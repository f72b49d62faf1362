// The one QApplication of the GUI test program. Every GUI test calls
// EnsureQApplication() first (for example in SetUpTestSuite); the application is
// created on the first call and lives until the program ends.
#pragma once

#include <QApplication>
#include <cstdlib>

namespace testsupport {

inline QApplication& EnsureQApplication() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace testsupport
