#include "setup/install/CopyingFilesUnit.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "setup/wizard/SetupState.h"

TfrmCopyingFiles* frmCopyingFiles = nullptr;

TfrmCopyingFiles::TfrmCopyingFiles(QWidget* parent) : TfrmMain(parent) {
    setObjectName(QStringLiteral("frmCopyingFiles"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(128, 216, 305, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Memo1->setGeometry(128, 8, 305, 105);
    // The page has no buttons: nothing to press while the run goes on.
    btnNext->hide();
    btnCancel->hide();
    panHR->hide();
    SetCancelButton(nullptr);
}

TfrmCopyingFiles::~TfrmCopyingFiles() {
    if (frmCopyingFiles == this) frmCopyingFiles = nullptr;
}

void TfrmCopyingFiles::FormCreate() {
    using setupui::Lang;
    Memo1->setFixedWidth(ProgressBar1->width());
    setWindowTitle(Lang("Installations-processen er i gang", "SETUP ist gestartet",
                        "El programa de instalación está copiando archivos",
                        "The Setup program is copying files"));
    setupui::SetLines(
        Memo1,
        {Lang("Vent venligst mens Deriz iz Iviza programmet er ved at blive installeret på din "
              "computer (det kan tage op til 15-20 minutter).",
              "VUDIDIDODOZARIV  wird gerade auf Ihrem Computer installiert. Bitte haben Sie "
              "einen Moment Geduld.",
              "Por Favor, espere a que el programa de Crucigramas sea  instalado en su ordenador "
              "(es posible que el proceso de instalación dure de 15 a 20 minutos).",
              "Please wait while the crossword programs is installed to your computer (it can "
              "take up to 15-20 minutes).")});
}

void TfrmCopyingFiles::FormActivate() {
    if (FInstallStarted) return;
    FInstallStarted = true;
    // The installation run itself comes with the installation engine.
}

void TfrmCopyingFiles::FormClose(TCloseAction&) {}
