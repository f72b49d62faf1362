// The destination page of every edition but the German one: the installation
// directory with a Browse button. Next installs the solver alone; no space check.
#pragma once

#include "setup/wizard/MainUnit.h"

class QGroupBox;

class TfrmDestination : public TfrmMain {
    Q_OBJECT

  public:
    explicit TfrmDestination(QWidget* parent = nullptr);
    ~TfrmDestination() override;

    QPushButton* btnBack = nullptr;
    QGroupBox* gbDestination = nullptr;
    QPushButton* btnBrowse = nullptr;
    QLabel* lbProgramFilesDir = nullptr;

    // Texts, then the default installation directory.
    void FormCreate() override;
    // lbProgramFilesDir shows the shortened installation path.
    void FormPaint() override;
    void FormClose(TCloseAction& action) override;
    void btnNextClick() override;
    virtual void btnBackClick();
    // Opens the directory chooser.
    void btnBrowseClick();
};

extern TfrmDestination* frmDestination;
