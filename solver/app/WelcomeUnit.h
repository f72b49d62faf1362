// frmWelcome: the quick-start window, a short lesson on the search mask. The main
// window shows it at its first activation until the user ticks its check box.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QPushButton;
class QTextEdit;
class TfrmMain;

class TfrmWelcome : public QDialog {
    Q_OBJECT

  public:
    // main: the window whose quick-start switch the check box turns off.
    explicit TfrmWelcome(TfrmMain* main, QWidget* parent = nullptr);

    QTextEdit* RichEdit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnCancel = nullptr;

    // Sets the texts of the user-interface language.
    void FormCreate();

  public slots:
    void btnCancelClick();
    void btnHelpClick();

  protected:
    // Every way out (OK, "More help", Escape, the close box) ends here.
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

  private:
    void FormClose();
    QPointer<TfrmMain> FMain;
};

// The quick-start window, created at start.
extern TfrmWelcome* frmWelcome;
