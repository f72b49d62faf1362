/*
 * Shows message boxes through Qt and switches the application's hourglass cursor. MessageBox
 * passes its text through MessageBoxText, places the box over the window DialogParent finds, and
 * translates icon, buttons and answer between the platform's enums and Qt's. It shares FHourglass
 * with SetScreenCursor, which uses the flag to keep its own wait cursor from being stacked twice.
 */
#include "platform/qt/QtPlatformDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include "platform/qt/KeepFromMinimizing.h"

namespace platform {

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QString MessageBoxText(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    QString shown;
    shown.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Copied first, so that a joiner lands between the colon and the backslash. In "from D:\x"
        // a space stands before the D and the joiner is added; in "AB:\y" the A before the B rules
        // a drive out.
        shown += text[i];
        // "X:\" where X is a drive letter that starts a word.
        const bool drive = text[i] == QLatin1Char(':') && i >= 1 && i + 1 < text.size() &&
                           text[i + 1] == QLatin1Char('\\') && text[i - 1].isLetter() &&
                           (i < 2 || !text[i - 2].isLetterOrNumber());
        if (drive) shown += QChar(0x2060);  // WORD JOINER
    }
    return shown;
}

MsgResult QtPlatformDialogs::MessageBox(const std::string& caption, const std::string& text,
                                        MsgButtons buttons, MsgIcon icon) {
    QMessageBox box(DialogParent());
    // The guard is a child of the box and goes with it when this function returns.
    KeepFromMinimizing(&box);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(MessageBoxText(text));
    switch (icon) {
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::None:
            break;
    }
    switch (buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            // Escape, or closing the box by its frame, answers No.
            box.setEscapeButton(QMessageBox::No);
            break;
    }
    // A box raised under the hourglass must still be answerable with the arrow.
    const bool hourglass = FHourglass;
    // Override cursors form a stack: the arrow covers the hourglass and is popped after exec. The
    // flag was copied beforehand so that push and pop stay paired even if FHourglass changes while
    // the box runs its event loop.
    if (hourglass) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (hourglass) QGuiApplication::restoreOverrideCursor();
    switch (answer) {
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        default:
            // Whatever is not a known button counts as a refusal: No for a yes/no box, Cancel for
            // the others.
            return buttons == MsgButtons::YesNo
                       ? MsgResult::No
                       : (answer == QMessageBox::Ok ? MsgResult::Ok : MsgResult::Cancel);
    }
}

void QtPlatformDialogs::Beep() { QApplication::beep(); }

void QtPlatformDialogs::SetScreenCursor(CursorShape shape) {
    const bool hourglass = shape == CursorShape::Hourglass;
    // Each override needs its own restore, so a repeated request must not push again: two
    // hourglasses and a single arrow would leave the wait cursor showing.
    if (hourglass == FHourglass) return;
    FHourglass = hourglass;
    if (hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace platform
