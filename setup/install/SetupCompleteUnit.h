// The completion page: shown modally by the installation run when everything is
// installed. Finish (or closing the window) ends the setup program.
#pragma once

#include "setup/wizard/MainUnit.h"

class TfrmComplete : public TfrmMain {
    Q_OBJECT

  public:
    explicit TfrmComplete(QWidget* parent = nullptr);
    ~TfrmComplete() override;

    void FormCreate() override;
    // Finish.
    void btnNextClick() override;
    void FormClose(TCloseAction& action) override;

  protected:
    // Closing by the window frame is the same as Finish.
    bool AcceptsWindowSystemClose() const override { return true; }

  private:
    void Finish();
    bool FFinished = false;
};

extern TfrmComplete* frmComplete;
