// Printing the results: the active tab's mask, its words in the memo's columns
// and the synonyms on show, from the printable origin, in the window's font.
// A line that would pass the bottom of the page starts a new page at its top,
// so that a long list (400 words in a large font) is printed whole.
//
// The layout draws on a PrintCanvas (text out at a top-left corner, text width and
// height) so that it can be checked without a printer; PainterCanvas draws on a
// QPainter, which sbPrintClick opens on the chosen printer or PDF file.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

class QPainter;

namespace app {

class PrintCanvas {
  public:
    virtual ~PrintCanvas() = default;
    virtual int TextWidth(const QString& text) = 0;
    virtual int TextHeight(const QString& text) = 0;
    // Draws text with its top-left corner at (x, y).
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // The height of the printable area; 0 when the canvas has no pages.
    virtual int PageHeight() { return 0; }
    virtual void NewPage() {}
};

class PainterCanvas : public PrintCanvas {
  public:
    explicit PainterCanvas(QPainter& painter) : FPainter(painter) {}
    int TextWidth(const QString& text) override;
    int TextHeight(const QString& text) override;
    void TextOut(int x, int y, const QString& text) override;
    int PageHeight() override;
    void NewPage() override;

  private:
    QPainter& FPainter;
};

inline constexpr int kPrintColumns = 8;
// The gap after each column, in printer pixels.
inline constexpr int kPrintColumnGap = 40;

// The columns of a results line: the text between TABs, all after the seventh TAB
// in the eighth, each trimmed of blanks and control characters; missing ones empty.
std::array<QString, kPrintColumns> SplitPrintColumns(const QString& line);

struct PrintContent {
    QString Mask;
    QStringList ResultLines;   // the results memo's lines
    QString SynonymsHeading;   // TextSynonyms
    QStringList SynonymLines;  // Memo1's lines; none when the panel is empty
};

// The printout: "'mask'", a blank line, the word lines in columns as wide as the
// widest entry before the first empty line plus the gap, three blank lines, and
// the synonyms under their heading when there are any.
void PrintResults(PrintCanvas& canvas, const PrintContent& content);

// The lines of a memo's text as its Lines hold them: none for an empty memo.
QStringList MemoLines(const QString& text);

}  // namespace app
