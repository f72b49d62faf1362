/*
 * Shows the closing page in the language of the edition and ends the setup program. The Finish
 * button and the closing of the window lead to the same private step, which a flag limits to one
 * run per form. That step first asks the application to terminate, then sets the exit status if
 * the installation was incomplete, and last starts the installers chosen from the state of the
 * system.
 */
#include "setup/install/SetupCompleteUnit.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include "setup/install/FinishingStep.h"
#include "setup/install/InstallRun.h"
#include "setup/wizard/SetupCommon.h"
#include "setup/wizard/SetupState.h"
#include "shared/Language.h"

TfrmComplete* frmComplete = nullptr;

TfrmComplete::TfrmComplete(QWidget* parent) : TfrmMain(parent) {
    setObjectName(QStringLiteral("frmComplete"));
    btnCancel->hide();
    // Hiding the button does not by itself undo its role as the form's cancel button, so that is
    // cleared too.
    SetCancelButton(nullptr);
}

TfrmComplete::~TfrmComplete() {
    // The global is cleared only if it still points to this form; destroying another instance must
    // not lose the current one.
    if (frmComplete == this) frmComplete = nullptr;
}

// Needs SetupState.SetupLanguage to be set already, since caption, button and text are chosen here
// once.
void TfrmComplete::FormCreate() {
    using setupui::Lang;
    setWindowTitle(Lang("Installationen er fuldendt", "SETUP ist fertig", "Instalación terminada",
                        "Setup complete"));
    btnNext->setText(Lang("&Afslut", "&Beenden", "&Terminar", "&Finish"));
    // Empty strings are blank lines that space the text in the memo. Danish, Spanish and English
    // have seven lines, German six with the last one blank; the page's test checks these counts.
    QStringList lines;
    switch (shared::LanguageOf(setup::SetupState.SetupLanguage)) {
        case shared::Language::Danish:
            lines = {QStringLiteral("Deriz iz Iviza programmet er nu installeret på din computer."),
                     QString(),
                     QStringLiteral("Du kan starte Duzez ed Uride zozorizivane ved at "
                                    "dobbelt-klikke med venstre museknap på en af nye ikoner, der "
                                    "nu er installeret."),
                     QString(),
                     QString(),
                     QString(),
                     QStringLiteral("Klik med musen på Afslut-knappen for at afslutte "
                                    "installations-programmet.")};
            break;
        case shared::Language::German:
            lines = {QStringLiteral("VUDIDIDODOZARIV ist jetzt auf Ihrem Computer installiert "
                                    "worden."),
                     QString(),
                     QStringLiteral("Über die Taskleiste Start, im Ordner Programme finden Sie das "
                                    "Untermenü Rätsel Zemble. Mit den darin installierten "
                                    "Verknüpfungen können Sie die gewünschten Programme starten."),
                     QString(),
                     QStringLiteral("Beenden Sie jetzt das Installationsprogramm SETUP."),
                     QString()};
            break;
        case shared::Language::Spanish:
            lines = {QStringLiteral("El proceso de instalación ha sido completado."),
                     QString(),
                     QStringLiteral("Si desea comenzar a usar los programas de Crucigramas, deberá "
                                    "oprimir en el botón de empezar, donde aparecerán los nuevos "
                                    "iconos instalados."),
                     QString(),
                     QString(),
                     QString(),
                     QStringLiteral("Oprima Terminar para acabar la instalación.")};
            break;
        // Languages other than the three above get English, for example 9.
        default:
            lines = {QStringLiteral("The crossword program is now installed to your computer."),
                     QString(),
                     QStringLiteral("You may launch the applications by selecting the new icons "
                                    "installed. Do this through the Start Menu."),
                     QString(),
                     QString(),
                     QString(),
                     QStringLiteral("Click Finish to complete Setup.")};
            break;
    }
    setupui::SetLines(Memo1, lines);
}

void TfrmComplete::btnNextClick() { Finish(); }

void TfrmComplete::FormClose(TCloseAction& action) {
    // The form is released after closing, which is why the destructor has to reset the global
    // pointer.
    action = TCloseAction::caFree;
    Finish();
}

// The finishing step runs once, by Finish or by closing the window: the program
// ends, and on its way out starts the installers of the components this
// computer lacks (at most two, none on a complete system).
void TfrmComplete::Finish() {
    if (FFinished) return;
    // Set before anything else happens, so that a close following the button, or a call arriving
    // during termination, returns at the check above.
    FFinished = true;
    ApplicationTerminate();
    // An installation that could not do everything (the run said what) ends
    // with a status that says so.
    if (setup::InstallationIncomplete()) QCoreApplication::exit(3);
    // The system is examined now, after the installation, and not when setup started. The values
    // are matched by position: HTML viewer, compiled help viewer, DCOM, Windows 95.
    const setup::SystemComponents system{setup::HtmAssociated(), setup::ChmAssociated(),
                                         setup::DcomEnabled(), setup::IsWindows95()};
    // With German and no HTML viewer, for example, this starts ie5setup.exe from the "de" folder
    // below IeSetupDir.
    setup::StartFinishingCommands(setup::FinishingCommands(
        system, setup::SetupState.SetupLanguage, setup::IeSetupDir, setup::HtmlHelpUpdateDir));
}
