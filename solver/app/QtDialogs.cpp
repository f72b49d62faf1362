#include "solver/app/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "shared/CommonUnit.h"

namespace app {

namespace {

class NoAppDialogs : public AppDialogs {
  public:
    bool ExecuteFontDialog(QWidget*, FontSpec&) override { return false; }
    bool ExecutePrintDialog(QWidget*) override { return false; }
};

AppDialogs* gAppDialogs = nullptr;

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QString ColourCaption() {
    switch (shared::GetMainLanguage()) {
        case shared::kLangDanish:
            return QStringLiteral("&Farve...");
        case shared::kLangGerman:
            return QStringLiteral("&Farbe...");
        case shared::kLangSpanish:
            return QStringLiteral("&Color...");
        default:
            return QStringLiteral("&Colour...");
    }
}

// The colour value of a chosen QColor in the stored form 0x00BBGGRR.
int32_t ColorValue(const QColor& c) {
    return static_cast<int32_t>(static_cast<uint32_t>(c.red()) |
                                (static_cast<uint32_t>(c.green()) << 8) |
                                (static_cast<uint32_t>(c.blue()) << 16));
}

}  // namespace

AppDialogs& CurrentAppDialogs() {
    static NoAppDialogs none;
    return gAppDialogs ? *gAppDialogs : none;
}

void SetAppDialogs(AppDialogs* dialogs) { gAppDialogs = dialogs; }

platform::MsgResult QtDialogs::MessageBox(const std::string& caption, const std::string& text,
                                          platform::MsgButtons buttons, platform::MsgIcon icon) {
    QMessageBox box(DialogParent());
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    switch (icon) {
        case platform::MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case platform::MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case platform::MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case platform::MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case platform::MsgIcon::None:
            break;
    }
    switch (buttons) {
        case platform::MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case platform::MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case platform::MsgButtons::YesNo:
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
            return platform::MsgResult::Cancel;
        case QMessageBox::Yes:
            return platform::MsgResult::Yes;
        case QMessageBox::No:
            return platform::MsgResult::No;
        default:
            return buttons == platform::MsgButtons::YesNo
                       ? platform::MsgResult::No
                       : (answer == QMessageBox::Ok ? platform::MsgResult::Ok
                                                    : platform::MsgResult::Cancel);
    }
}

void QtDialogs::Beep() { QApplication::beep(); }

void QtDialogs::SetScreenCursor(platform::CursorShape shape) {
    const bool hourglass = shape == platform::CursorShape::Hourglass;
    if (hourglass == FHourglass) return;
    FHourglass = hourglass;
    if (hourglass)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool QtDialogs::ExecuteFontDialog(QWidget* parent, FontSpec& font) {
    QFontDialog dialog(ToQFont(font), parent);
    // The platform's own font dialog cannot take the colour button below.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    int32_t color = font.Color;
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        auto* colourButton = new QPushButton(ColourCaption(), &dialog);
        auto paintSwatch = [colourButton, &color] {
            QPixmap swatch(16, 16);
            swatch.fill(ColorFromValue(color));
            colourButton->setIcon(QIcon(swatch));
        };
        paintSwatch();
        QObject::connect(
            colourButton, &QPushButton::clicked, &dialog, [&dialog, &color, paintSwatch] {
                const QColor chosen = QColorDialog::getColor(ColorFromValue(color), &dialog);
                if (chosen.isValid()) {
                    color = ColorValue(chosen);
                    paintSwatch();
                }
            });
        grid->addWidget(colourButton, grid->rowCount(), 0, Qt::AlignLeft);
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    font = FromQFont(dialog.selectedFont(), color);
    return true;
}

bool QtDialogs::ExecutePrintDialog(QWidget* parent) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace app
