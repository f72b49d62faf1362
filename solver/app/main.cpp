// tarvix: the crossword solver's window.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/qt/ProgramWindows.h"
#include "shared/CommonUnit.h"
#include "solver/app/DemoMode.h"
#include "solver/app/FirstRun.h"
#include "solver/app/MainUnit.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/SplashUnit.h"
#include "solver/app/Unit2.h"
#include "solver/app/WelcomeUnit.h"

int main(int argc, char* argv[]) {
    // The only command-line argument is "DEMO", the self-playing showroom mode.
    InitDemoMode(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));

    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rizar"));
    // The desktop matches the window to its menu entry by this name (on Wayland
    // the entry gives the window its icon); the entry's icon comes from the theme
    // when the package installed it, else the product picture stands in.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZEMBLE_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(ZEMBLE_APP_ID),
                                                 QIcon(QStringLiteral(":/solver/product.svg"))));

    app::QtDialogs dialogs;
    platform::SetDialogs(&dialogs);
    app::SetAppDialogs(&dialogs);
    // The help viewer is started maximized: the state reaches its window here.
    platform::InstallProgramWindowStates();
    // Started where no setup ever ran (from the package): choose the language and
    // an installed dictionary before anything reads them.
    app::ApplyFirstRunDefaults();
    shared::LoadLanguageCodes();

    // Qt's own dialogs (print, font, colour) speak the interface language too.
    QTranslator qtTexts;
    const char* qtLanguage = nullptr;
    switch (shared::GetMainLanguage()) {
        case shared::kLangDanish:
            qtLanguage = "da";
            break;
        case shared::kLangGerman:
            qtLanguage = "de";
            break;
        case shared::kLangSpanish:
            qtLanguage = "es";
            break;
        default:
            break;
    }
    if (qtLanguage &&
        qtTexts.load(QLocale(QString::fromLatin1(qtLanguage)), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    // The splash stays up while the windows are built and the dictionary opens.
    ShowSplash(false, false);

    // The window starts maximised: it is built as wide as the screen allows.
    const QScreen* screen = QGuiApplication::primaryScreen();
    frmMain = new TfrmMain(
        nullptr, screen ? screen->availableGeometry().width() : TfrmMain::kDesignedClientWidth);
    Form2 = new TForm2(frmMain);
    Form2->SetLetterList(&frmMain->Dictionary().Letters());
    frmWelcome = new TfrmWelcome(frmMain, frmMain);
    // Shown once the activation that asks for it has been handled.
    frmMain->ShowQuickStart = [] { QTimer::singleShot(0, frmWelcome, [] { frmWelcome->exec(); }); };
    CloseSplash();

    int result = 0;
    if (!frmMain->TerminateRequested()) {
        // Without a window manager nothing maximises the window: fill the screen
        // first, and take the keyboard at once so the first keys typed arrive.
        if (screen) frmMain->setGeometry(screen->availableGeometry());
        frmMain->showMaximized();
        frmMain->raise();
        frmMain->activateWindow();
        result = QApplication::exec();
    }
    delete frmMain;
    platform::SetDialogs(nullptr);
    app::SetAppDialogs(nullptr);
    return result;
}
