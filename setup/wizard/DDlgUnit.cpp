/*
 * Asks a Yes/No question in one modal window that is built once and used again for each question.
 * FormCreate registers Ask as the asker of the setup code. Ask puts the question in the memo, runs
 * the dialog and returns Answer, which OKBtnClick alone turns into a yes. The registered lambda
 * holds this object's address, so the destructor must take it out again.
 */
#include "setup/wizard/DDlgUnit.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "setup/wizard/MainUnit.h"
#include "setup/wizard/SetupCommon.h"

TfrmGermanDlg* frmGermanDlg = nullptr;

TfrmGermanDlg::TfrmGermanDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmGermanDlg"));
    setFont(setupui::PageFont());
    setFixedSize(348, 122);
    setModal(true);
    setWindowTitle(QStringLiteral("Bestätigung"));
    Memo1 = setupui::NewPageMemo(this, 16, 8, 321, 73);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    OKBtn = setupui::NewButton(this, 95, 92, 75, 25);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setText(QStringLiteral("&Ja"));
    OKBtn->setDefault(true);
    CancelBtn = setupui::NewButton(this, 183, 92, 75, 25);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setText(QStringLiteral("&Nein"));
    CancelBtn->setAutoDefault(false);
    // Esc and the close box reject the dialog, which leaves the answer at 7.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmGermanDlg::~TfrmGermanDlg() {
    if (frmGermanDlg == this) frmGermanDlg = nullptr;
    setup::SetYesNoAsker(nullptr);
}

void TfrmGermanDlg::FormCreate() {
    setup::SetYesNoAsker([this](const std::string& question) { return Ask(question); });
}

void TfrmGermanDlg::OKBtnClick() {
    Answer = 6;
    accept();
}

int TfrmGermanDlg::Ask(const std::string& question) {
    // Reset for each question, so a 6 left from the previous one cannot be returned when this one
    // is rejected.
    Answer = 7;
    Memo1->setPlainText(QString::fromStdString(question));
    if (ApplicationTerminated()) return Answer;
    // The window is reused, so the focus may still be on the other button from the last question.
    OKBtn->setFocus(Qt::OtherFocusReason);
    exec();
    return Answer;
}
