// The summary page: the chosen setup type, installation directory and program
// folder; Next hands over to the copying page.
#pragma once

#include "setup/wizard/MainUnit.h"

class TfrmStartCopying : public TfrmMain {
    Q_OBJECT

  public:
    explicit TfrmStartCopying(QWidget* parent = nullptr);
    ~TfrmStartCopying() override;

    QPushButton* btnBack = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* Label1 = nullptr;

    void FormCreate() override;
    // Every activation rebuilds the settings list from SetupState.
    void FormActivate() override;
    void FormClose(TCloseAction& action) override;
    void btnNextClick() override;
    void btnBackClick();
};

extern TfrmStartCopying* frmStartCopying;
