/*
 * Lays out a search printout from top to bottom and draws it on a PrintCanvas. PrintResults first
 * measures the word list to fix the column widths, then draws the lines, keeping one running y
 * that a page break resets. SplitPrintColumns serves both passes, so measured and drawn text
 * agree. PainterCanvas turns the calls into QPainter text and gets its pages from the painter's
 * device when that is a QPrinter.
 */
#include "solver/app/Printing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace app {

namespace {

// Trimmed as the run-time trims: every character up to the blank counts as white.
QString TrimControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= ' ') ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ') --end;
    return text.mid(begin, end - begin);
}

}  // namespace

int PainterCanvas::TextWidth(const QString& text) {
    return FPainter.fontMetrics().horizontalAdvance(text);
}

int PainterCanvas::TextHeight(const QString&) { return FPainter.fontMetrics().height(); }

void PainterCanvas::TextOut(int x, int y, const QString& text) {
    // drawText expects the baseline, so the ascent is added to make y the top edge.
    FPainter.drawText(x, y + FPainter.fontMetrics().ascent(), text);
}

int PainterCanvas::PageHeight() {
    // For a device that is no QPrinter the height is 0, which turns off the page breaks in
    // PrintResults.
    auto* printer = dynamic_cast<QPrinter*>(FPainter.device());
    return printer ? printer->height() : 0;
}

void PainterCanvas::NewPage() {
    if (auto* printer = dynamic_cast<QPrinter*>(FPainter.device())) printer->newPage();
}

std::array<QString, kPrintColumns> SplitPrintColumns(const QString& line) {
    std::array<QString, kPrintColumns> columns;
    qsizetype start = 0;
    for (int i = 0; i < kPrintColumns; ++i) {
        // The last column looks for no TAB and so takes the whole rest of the line, further TABs
        // included.
        const qsizetype tab = i + 1 < kPrintColumns ? line.indexOf(QLatin1Char('\t'), start) : -1;
        if (tab < 0) {
            columns[static_cast<size_t>(i)] = TrimControls(line.mid(start));
            break;
        }
        columns[static_cast<size_t>(i)] = TrimControls(line.mid(start, tab - start));
        start = tab + 1;
    }
    return columns;
}

QStringList MemoLines(const QString& text) {
    // Splitting an empty text would give one empty line, and PrintResults would then print a
    // heading over an empty synonyms panel.
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char('\n'));
}

void PrintResults(PrintCanvas& canvas, const PrintContent& content) {
    int y = 0;
    const int pageHeight = canvas.PageHeight();
    // Where a line of this height goes: here, or at the top of a new page when it
    // would pass the bottom of this one.
    auto lineAt = [&](int height) {
        // With a page of 100 and lines of 20, a line at 80 still fits and one at 100 moves on. The
        // test for y > 0 keeps a line taller than the page from leaving an empty page before it.
        if (pageHeight > 0 && y > 0 && y + height > pageHeight) {
            canvas.NewPage();
            y = 0;
        }
        return y;
    };
    const QString maskLine = QLatin1Char('\'') + content.Mask + QLatin1Char('\'');
    canvas.TextOut(0, y, maskLine);
    y += canvas.TextHeight(maskLine);
    const QString blank = QStringLiteral(" ");
    canvas.TextOut(0, y, blank);
    y += canvas.TextHeight(blank);

    // Only the word list sets the widths: the closing message follows its empty line.
    std::array<int, kPrintColumns> widths{};
    for (const QString& line : content.ResultLines) {
        if (line.isEmpty()) break;
        const auto columns = SplitPrintColumns(line);
        for (size_t i = 0; i < columns.size(); ++i)
            widths[i] = std::max(widths[i], canvas.TextWidth(columns[i]));
    }

    for (const QString& line : content.ResultLines) {
        if (line.isEmpty()) continue;
        const auto columns = SplitPrintColumns(line);
        const int height = canvas.TextHeight(line);
        const int top = lineAt(height);
        int x = 0;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i == 0 || !columns[i].isEmpty()) canvas.TextOut(x, top, columns[i]);
            x += widths[i] + kPrintColumnGap;
        }
        y += height;
    }

    // The gap may run past the bottom of the page; the next lineAt call then starts a new one.
    y += 3 * canvas.TextHeight(blank);

    if (!content.SynonymLines.isEmpty()) {
        canvas.TextOut(0, lineAt(canvas.TextHeight(content.SynonymsHeading)),
                       content.SynonymsHeading);
        y += canvas.TextHeight(content.SynonymsHeading);
        y += canvas.TextHeight(blank);
        for (const QString& line : content.SynonymLines) {
            const QString shown = line.isEmpty() ? blank : line;
            canvas.TextOut(0, lineAt(canvas.TextHeight(shown)), shown);
            y += canvas.TextHeight(shown);
        }
    }
}

}  // namespace app
