// The Yes/No question window with German buttons ("&Ja", "&Nein"), in every
// edition. Created once at start and reused; it is the asker behind AskYesNo.
#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

class TfrmGermanDlg : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmGermanDlg(QWidget* parent = nullptr);
    ~TfrmGermanDlg() override;

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    int Answer = 7;  // 6 yes, 7 no

    // Installs the window as the asker of AskYesNo.
    void FormCreate();
    void OKBtnClick();
    // Shows question (UTF-8) modally: 6 for "&Ja", 7 for "&Nein", Esc or the close box.
    int Ask(const std::string& question);
};

extern TfrmGermanDlg* frmGermanDlg;
