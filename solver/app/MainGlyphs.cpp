/*
 * Makes the icons by handing a paint function either to ThemeIcon, which uses it only when the
 * desktop theme lacks the icon, or straight to DrawnIcon, which runs it once per size. Most
 * painters work in units of a sixteenth of the side, so one set of coordinates serves all four
 * sizes. They leave pen, brush and font changed, which is harmless because every pixmap gets a
 * painter of its own. Pixmaps need a running QGuiApplication, so the icons can't be made during
 * static initialization.
 */
#include "solver/app/MainGlyphs.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace mainunit {

namespace {

// One icon in the sizes a toolbar needs, drawn by paint(painter, side).
QIcon DrawnIcon(const std::function<void(QPainter&, int)>& paint) {
    QIcon icon;
    for (int side : {16, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        // A new pixmap holds undefined pixels, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, side);
        // Painting must be finished before the icon takes its copy of the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The desktop theme's icon when it has one, else the drawn glyph.
QIcon ThemeIcon(const char* name, const std::function<void(QPainter&, int)>& fallback) {
    const QString themeName = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
    return DrawnIcon(fallback);
}

const QColor kGlyphInk(0x30, 0x30, 0x30);
const QColor kGlyphAccent(0x2a, 0x6f, 0xc9);

void PaintFontGlyph(QPainter& p, int s) {
    QFont f(QStringLiteral("Serif"));
    // This glyph uses fractions of the side in whole pixels: at 16 the A is 12 pixels high and the
    // small a 8. Their boxes overlap by 2 pixels, from 8 to 10.
    f.setPixelSize(s * 3 / 4);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kGlyphInk);
    p.drawText(QRect(0, 0, s * 2 / 3, s), Qt::AlignCenter, QStringLiteral("A"));
    f.setPixelSize(s / 2);
    p.setFont(f);
    p.setPen(kGlyphAccent);
    p.drawText(QRect(s / 2, s / 4, s / 2, s * 3 / 4), Qt::AlignCenter, QStringLiteral("a"));
}

void PaintPrintGlyph(QPainter& p, int s) {
    // Dividing by 16.0 keeps the fraction: side 24 gives 1.5, where whole numbers would give 1.
    const qreal u = s / 16.0;
    p.setPen(QPen(kGlyphInk, u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 5 * u));
    p.setBrush(QColor(0xd0, 0xd0, 0xd0));
    // The order makes the picture: the body covers the lower edge of the sheet going in, and the
    // sheet coming out is drawn over the body.
    p.drawRoundedRect(QRectF(1.5 * u, 6 * u, 13 * u, 6 * u), u, u);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4 * u, 10 * u, 8 * u, 4.5 * u));
    p.setPen(QPen(kGlyphAccent, u));
    p.drawLine(QPointF(5.5 * u, 12 * u), QPointF(10.5 * u, 12 * u));
}

void PaintPanesGlyph(QPainter& p, int s, bool on) {
    const qreal u = s / 16.0;
    p.setPen(QPen(kGlyphInk, u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5 * u, 2.5 * u, 13 * u, 11 * u));
    p.drawLine(QPointF(9.5 * u, 2.5 * u), QPointF(9.5 * u, 13.5 * u));
    if (on) {
        p.setBrush(kGlyphAccent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(10.2 * u, 3.2 * u, 3.6 * u, 9.6 * u));
        // The fill above switched the pen off; without a new one the three text lines, at heights
        // 5, 7.5 and 10, would not appear.
        p.setPen(QPen(kGlyphInk, u * 0.8));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(3 * u, (5 + 2.5 * i) * u), QPointF(8 * u, (5 + 2.5 * i) * u));
    } else {
        p.setPen(QPen(kGlyphInk, u * 0.8));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(3 * u, (5 + 2.5 * i) * u), QPointF(8 * u, (5 + 2.5 * i) * u));
        // A red stroke through the right pane marks the panel as hidden.
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 1.3 * u));
        p.drawLine(QPointF(10.5 * u, 4 * u), QPointF(13.5 * u, 12 * u));
    }
}

void PaintCellsGlyph(QPainter& p, int s) {
    const qreal u = s / 16.0;
    p.setPen(QPen(kGlyphInk, u * 0.8));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 1 ? QColor(0xff, 0xe0, 0x40) : QColor(Qt::white));
        // The cells start at 0.8, 5.8 and 10.8 and are 4.4 wide, which leaves gaps of 0.6 and ends
        // at 15.2 of 16. The characters below repeat these rectangles, so a change here must be
        // made there too.
        p.drawRoundedRect(QRectF((0.8 + 5 * i) * u, 5 * u, 4.4 * u, 6 * u), u, u);
    }
    QFont f;
    // Pixel sizes are whole numbers, so 4.5 units become 4 at side 16 and 13 at side 48.
    f.setPixelSize(static_cast<int>(4.5 * u));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0.8 * u, 5 * u, 4.4 * u, 6 * u), Qt::AlignCenter, QStringLiteral("A"));
    p.drawText(QRectF(5.8 * u, 5 * u, 4.4 * u, 6 * u), Qt::AlignCenter, QStringLiteral("#"));
    p.drawText(QRectF(10.8 * u, 5 * u, 4.4 * u, 6 * u), Qt::AlignCenter, QStringLiteral("?"));
}

void PaintFindGlyph(QPainter& p, int s) {
    const qreal u = s / 16.0;
    p.setPen(QPen(kGlyphInk, 1.6 * u));
    p.setBrush(QColor(0xe8, 0xf1, 0xfb));
    p.drawEllipse(QRectF(2 * u, 2 * u, 8 * u, 8 * u));
    p.setPen(QPen(kGlyphInk, 2.6 * u, Qt::SolidLine, Qt::RoundCap));
    // The handle starts at 9.2, within the thickness of the lens's outline, and its round cap
    // closes the joint.
    p.drawLine(QPointF(9.2 * u, 9.2 * u), QPointF(14 * u, 14 * u));
}

void PaintHelpGlyph(QPainter& p, int s) {
    const qreal u = s / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyphAccent);
    p.drawEllipse(QRectF(1 * u, 1 * u, 14 * u, 14 * u));
    QFont f;
    f.setPixelSize(static_cast<int>(11 * u));
    f.setBold(true);
    p.setFont(f);
    // Text is drawn with the pen, which was off for the disc.
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace

QIcon FontGlyph() { return ThemeIcon("preferences-desktop-font", PaintFontGlyph); }

QIcon PrintGlyph() { return ThemeIcon("document-print", PaintPrintGlyph); }

QIcon SynonymsGlyph() {
    QIcon synonyms;
    const QIcon on = DrawnIcon([](QPainter& p, int s) { PaintPanesGlyph(p, s, true); });
    const QIcon off = DrawnIcon([](QPainter& p, int s) { PaintPanesGlyph(p, s, false); });
    // The sizes must match those in DrawnIcon, so that each pixmap is taken as drawn and not
    // scaled. A checkable action or button shows the On set while it is checked.
    for (int side : {16, 24, 32, 48}) {
        synonyms.addPixmap(on.pixmap(side, side), QIcon::Normal, QIcon::On);
        synonyms.addPixmap(off.pixmap(side, side), QIcon::Normal, QIcon::Off);
    }
    return synonyms;
}

QIcon SearchTypeGlyph() { return DrawnIcon(PaintCellsGlyph); }

QIcon FindGlyph() { return ThemeIcon("edit-find", PaintFindGlyph); }

QIcon HelpGlyph() { return ThemeIcon("help-browser", PaintHelpGlyph); }

}  // namespace mainunit
