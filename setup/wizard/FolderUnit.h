// The program folder page: the name of the Start-menu folder for the program
// icons, with the folders that exist there to pick from.
#pragma once

#include "setup/wizard/MainUnit.h"

class QLineEdit;
class QListWidget;

class TfrmFolder : public TfrmMain {
    Q_OBJECT

  public:
    explicit TfrmFolder(QWidget* parent = nullptr);
    ~TfrmFolder() override;

    QPushButton* btnBack = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edProgramFolder = nullptr;
    QListWidget* lbExcistingProgramFolders = nullptr;

    void FormCreate() override;
    // The first activation lists the Start menu's program folders.
    void FormActivate() override;
    void FormClose(TCloseAction& action) override;
    void btnNextClick() override;
    void btnBackClick();
    void lbExcistingProgramFoldersDblClick();

  private:
    bool FListed = false;
};

extern TfrmFolder* frmFolder;
