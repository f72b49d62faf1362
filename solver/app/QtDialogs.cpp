#include "solver/app/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/qt/KeepFromMinimizing.h"
#include "shared/CommonUnit.h"

namespace app {

namespace {

class NoAppDialogs : public AppDialogs {
  public:
    bool ExecuteFontDialog(QWidget*, FontSpec&) override { return false; }
    bool ExecutePrintDialog(QWidget*, QPrinter&) override { return false; }
};

// Not owned: whoever registers an object keeps it alive until another or null is set.
AppDialogs* gAppDialogs = nullptr;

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
    // Red goes into the lowest byte: red 0xFF, green 0x80 and blue 0 give 0x000080FF.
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

bool QtDialogs::ExecuteFontDialog(QWidget* parent, FontSpec& font) {
    QFontDialog dialog(ToQFont(font), parent);
    platform::KeepFromMinimizing(&dialog);
    // The platform's own font dialog cannot take the colour button below.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Works on a copy, so a colour picked before the font dialog is cancelled never reaches the
    // caller.
    int32_t color = font.Color;
    // If the dialog's layout is no grid, the button is left out and the font keeps its colour.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        auto* colourButton = new QPushButton(ColourCaption(), &dialog);
        // Holds color by reference, so each call paints the current choice; both outlive the modal
        // exec below.
        auto paintSwatch = [colourButton, &color] {
            QPixmap swatch(16, 16);
            swatch.fill(ColorFromValue(color));
            colourButton->setIcon(QIcon(swatch));
        };
        paintSwatch();
        QObject::connect(
            colourButton, &QPushButton::clicked, &dialog, [&dialog, &color, paintSwatch] {
                const QColor chosen = QColorDialog::getColor(ColorFromValue(color), &dialog);
                // Cancelling the colour dialog returns an invalid colour, which leaves the earlier
                // choice in place.
                if (chosen.isValid()) {
                    color = ColorValue(chosen);
                    paintSwatch();
                }
            });
        // rowCount is one past the last row, so the button gets a new row below the dialog's own
        // controls.
        grid->addWidget(colourButton, grid->rowCount(), 0, Qt::AlignLeft);
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    font = FromQFont(dialog.selectedFont(), color);
    return true;
}

bool QtDialogs::ExecutePrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    platform::KeepFromMinimizing(&dialog);
    // The printout is always printed whole: page ranges and selections do not apply.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace app
