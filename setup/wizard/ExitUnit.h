// The exit confirmation, opened by Cancel (or Esc) on every page: Resume goes back
// to the page unchanged, Exit Setup ends the program. Esc is Exit Setup; the close
// box is Resume.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmExit : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmExit(QWidget* parent = nullptr);

    QPushButton* btnExit = nullptr;
    QPushButton* btnResume = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void FormCreate();
    void btnExitClick();
    void btnResumeClick();
    // Shows the dialog modally and returns when it has closed.
    void ShowModal();

  protected:
    void FitMemo();
    void keyPressEvent(QKeyEvent* event) override;
};

extern TfrmExit* frmExit;
