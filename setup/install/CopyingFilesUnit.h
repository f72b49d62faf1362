// The copying page: the wizard's page that carries out the installation. The
// summary page shows it without modality; its first activation runs the
// installation in one pass and then shows the completion page.
#pragma once

#include "setup/wizard/MainUnit.h"

class QProgressBar;

class TfrmCopyingFiles : public TfrmMain {
    Q_OBJECT

  public:
    explicit TfrmCopyingFiles(QWidget* parent = nullptr);
    ~TfrmCopyingFiles() override;

    QProgressBar* ProgressBar1 = nullptr;

    void FormCreate() override;
    // Every activation comes here; only the first runs the installation.
    void FormActivate() override;
    void FormClose(TCloseAction& action) override;

    bool InstallStarted() const { return FInstallStarted; }

  private:
    bool FInstallStarted = false;
};

extern TfrmCopyingFiles* frmCopyingFiles;
