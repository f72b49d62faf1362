// The copying page: the wizard's page that carries out the installation. The
// summary page shows it without modality; its first activation runs the
// installation in one pass (setup/install/InstallRun.h) and then shows the
// completion page. The page only shows the run: its progress bar, its repaints,
// and the wizard's message boxes and Yes/No window when the run asks.
#pragma once

#include <memory>
#include <string>

#include "setup/install/InstallRun.h"
#include "setup/wizard/MainUnit.h"

class QProgressBar;

class TfrmCopyingFiles : public TfrmMain, private setup::InstallPage {
    Q_OBJECT

  public:
    explicit TfrmCopyingFiles(QWidget* parent = nullptr);
    ~TfrmCopyingFiles() override;

    QProgressBar* ProgressBar1 = nullptr;

    void FormCreate() override;
    // Every activation comes here; only the first runs the installation.
    void FormActivate() override;
    void FormClose(TCloseAction& action) override;

    bool InstallStarted() const { return FRun.InstallStarted; }
    setup::InstallRun& Run() { return FRun; }

  private:
    // What the run asks of the page.
    void Repaint() override;
    void SetProgress(int position) override;
    void KeepPainting() override;
    void ShowCopyError(const std::string& source, const std::string& target) override;
    int AskYesNo(const std::string& question) override;
    void ReportProblems(const setup::InstallProblems& problems) override;
    void ShowComplete() override;
    // What a run that ended at once leaves to the window: the program ends.
    void EndAtOnce();

    std::unique_ptr<setup::InstallServices> FServices;
    setup::InstallRun FRun;
    qint64 FLastPaint = 0;
};

extern TfrmCopyingFiles* frmCopyingFiles;

// The folder the run installs from: the setup program's own folder, unless a test
// names another (empty restores the default).
void SetInstallSourceDir(std::string windowsDir);
