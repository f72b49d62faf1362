#include "setup/install/CopyingFilesUnit.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <exception>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "setup/install/RealInstallServices.h"
#include "setup/install/SetupCompleteUnit.h"
#include "setup/wizard/SetupCommon.h"
#include "setup/wizard/SetupState.h"

TfrmCopyingFiles* frmCopyingFiles = nullptr;

namespace {

// Painting while a long file is copied: often enough for the bar to move, rarely
// enough to cost the copy nothing.
constexpr qint64 kPaintIntervalMs = 50;

}  // namespace

namespace {
std::string& InstallSourceDir() {
    static std::string dir;
    return dir;
}
}  // namespace

void SetInstallSourceDir(std::string windowsDir) { InstallSourceDir() = std::move(windowsDir); }

TfrmCopyingFiles::TfrmCopyingFiles(QWidget* parent)
    : TfrmMain(parent),
      FServices(std::make_unique<setup::RealInstallServices>()),
      FRun(*this, *FServices) {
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
    // The run decides whether this activation installs; later ones only close the log.
    // While a registry write waits for another program's lock, the page paints.
    platform::SetRegistryWaitHandler([this] { KeepPainting(); });
    struct NoLongerWaiting {
        ~NoLongerWaiting() { platform::SetRegistryWaitHandler(nullptr); }
    } noLongerWaiting;
    try {
        const setup::RunEnd end =
            FRun.Activate(setup::SetupState, InstallSourceDir().empty() ? setup::SetupSourceDir()
                                                                        : InstallSourceDir());
        if (end == setup::RunEnd::EndedAtOnce) EndAtOnce();
    } catch (const std::exception& e) {
        // Any other failure ends the run and goes to the application's error box,
        // as the run's own steps report nothing.
        platform::CurrentDialogs().MessageBox(ApplicationTitle().toStdString(), e.what(),
                                              platform::MsgButtons::Ok, platform::MsgIcon::Error);
    }
}

void TfrmCopyingFiles::FormClose(TCloseAction&) {}

void TfrmCopyingFiles::Repaint() { repaint(); }

void TfrmCopyingFiles::SetProgress(int position) {
    ProgressBar1->setValue(position);
    ProgressBar1->repaint();
}

void TfrmCopyingFiles::KeepPainting() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - FLastPaint < kPaintIntervalMs) return;
    FLastPaint = now;
    // Paint and window-system events only: the user cannot act on the wizard
    // while the run goes on, as the run never returns to the message loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmCopyingFiles::ShowCopyError(const std::string& source, const std::string& target) {
    setup::ShowCopyError(source, target);
}

int TfrmCopyingFiles::AskYesNo(const std::string& question) { return setup::AskYesNo(question); }

// The run has shown its copy error and closed its log. Every modal page ends as
// the application terminates, so the program exits from its event loop with no
// wizard page left open. Nothing needs flushing: the uninstall log is written
// line by line and every registry write is committed on its own.
void TfrmCopyingFiles::EndAtOnce() { ApplicationTerminate(); }

void TfrmCopyingFiles::ReportProblems(const setup::InstallProblems& problems) {
    setup::SetInstallationIncomplete(true);
    platform::CurrentDialogs().MessageBox(problems.Caption(), problems.Message(),
                                          platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    repaint();
}

void TfrmCopyingFiles::ShowComplete() {
    if (frmComplete) frmComplete->ShowModal();
}
