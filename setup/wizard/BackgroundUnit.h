// The full-screen navy background with the edition's banner word; the main window
// of the setup. Its activation opens the welcome page modally.
#pragma once

#include <QWidget>

class QLabel;

class TfrmBackground : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmBackground(QWidget* parent = nullptr);
    ~TfrmBackground() override;

    QLabel* Panel1 = nullptr;

    // The banner caption and font; sets the companions' languages in SetupState.
    void FormCreate();
    // Fills the screen.
    void FormShow();
    // Repaints, then opens the welcome page modally (unless it is open already).
    void FormActivate();

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    bool FWelcomeOpen = false;
};

extern TfrmBackground* frmBackground;
