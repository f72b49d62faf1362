// setup, setup-da, setup-de, setup-es: the installation wizard of one edition.
#include <QApplication>
#include <QTimer>

#include "platform/Dialogs.h"
#include "platform/qt/QtPlatformDialogs.h"
#include "setup/install/InstallationPagesUnit.h"
#include "setup/wizard/BackgroundUnit.h"
#include "setup/wizard/MainUnit.h"
#include "setup/wizard/PageFlowUnit.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The background's unit names the application "SETUP" before anything else;
    // the welcome page's creation gives it its edition's title.
    SetApplicationTitle(QStringLiteral("SETUP"));
    SetApplicationTitle(QStringLiteral("Setup.exe"));

    platform::QtPlatformDialogs dialogs;
    platform::SetDialogs(&dialogs);

    CreateAllForms(InstallationPages());
    frmBackground->setWindowTitle(ApplicationTitle());
    frmBackground->showMaximized();
    frmBackground->raise();
    frmBackground->activateWindow();
    // Without a window manager nothing activates the background: open the
    // welcome page from the event loop in any case (once).
    QTimer::singleShot(0, frmBackground, [] { frmBackground->FormActivate(); });

    const int result = QApplication::exec();
    FreeAllForms();
    platform::SetDialogs(nullptr);
    return result;
}
