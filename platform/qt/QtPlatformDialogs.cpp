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

MsgResult QtPlatformDialogs::MessageBox(const std::string& caption, const std::string& text,
                                        MsgButtons buttons, MsgIcon icon) {
    QMessageBox box(DialogParent());
    KeepFromMinimizing(&box);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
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
            box.setEscapeButton(QMessageBox::No);
            break;
    }
    // A box raised under the hourglass must still be answerable with the arrow.
    const bool hourglass = FHourglass;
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
            return buttons == MsgButtons::YesNo
                       ? MsgResult::No
                       : (answer == QMessageBox::Ok ? MsgResult::Ok : MsgResult::Cancel);
    }
}

void QtPlatformDialogs::Beep() { QApplication::beep(); }

void QtPlatformDialogs::SetScreenCursor(CursorShape shape) {
    const bool hourglass = shape == CursorShape::Hourglass;
    if (hourglass == FHourglass) return;
    FHourglass = hourglass;
    if (hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace platform
