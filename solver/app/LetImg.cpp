/*
 * Draws the letter cells and runs the row's editing. A key enters at HandleKey, which either
 * writes a character into the current cell and clears its set, or edits and moves by virtual key
 * code; MoveCursor carries the cursor bar along, and KeepCurrentInView shifts the content widget
 * under the clipping viewport. GetMask and SetMask exchange the same keys and sets with the
 * search. CreateCells has to run first: until then there is no current cell, and keys and blinks
 * do nothing.
 */
#include "solver/app/LetImg.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/Text.h"
#include "platform/qt/AnsiText.h"
#include "solver/engine/LetterSetText.h"

// ---------------------------------------------------------------------------
// TLetImage

TLetImage::TLetImage(QWidget* parent) : QWidget(parent) {
    // The row and the dialog hand keys to the cells themselves; a cell must never
    // steal the focus from the input line or the dialog's buttons.
    setFocusPolicy(Qt::NoFocus);
}

void TLetImage::SetLetterSet(const engine::LetterSet& set) {
    FLetterSet = set;
    AdvancedSearchStrForChar = AnsiToQString(engine::DescribeLetterSet(set));
    setToolTip(AdvancedSearchStrForChar);
}

void TLetImage::TakeEditedSet(const QString& description, const engine::LetterSet& set) {
    AdvancedSearchStrForChar = description;
    SetLetterSet(set);
    if (!description.isEmpty()) {
        // This has to follow SetLetterSet, which puts its own description of the set into the tool
        // tip.
        setToolTip(description);
        Key = '#';
    } else {
        setToolTip(QString());
        Key = '?';
    }
    Repaint();
}

// Qt merges pending update() requests, so HandleKey may ask for the same cell several times during
// one key.
void TLetImage::Repaint() { update(); }

void TLetImage::DrawKey(QPainter& painter, int code) const {
    // Every Windows-1252 character lies in the basic plane: one UTF-16 unit.
    const QString text(
        QChar(static_cast<char16_t>(platform::AnsiToCodePoint(static_cast<unsigned char>(code)))));
    const QFontMetrics metrics(painter.font());
    const int x = (CellWidth - metrics.horizontalAdvance(text)) / 2;
    const int y = (CellWidth - metrics.height()) / 2;
    painter.setPen(Qt::black);
    // drawText takes the baseline, not the top edge, hence the ascent. With a cell of 30, a font
    // height of 20 and an ascent of 16, y is 5 and the baseline lies at 21.
    painter.drawText(x, y + metrics.ascent(), text);
}

void TLetImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    // Fills the corners that the rounded square leaves uncovered.
    painter.fillRect(0, 0, CellWidth, CellWidth, face);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Marked ? QColor(Qt::yellow) : Color);
    // Corner ellipses of 12 x 12; the half-pixel inset puts the outline on pixels.
    painter.drawRoundedRect(QRectF(0.5, 0.5, CellWidth - 1, CellWidth - 1), 6, 6);
    painter.setRenderHint(QPainter::Antialiasing, false);

    QFont font = painter.font();
    // Qt accepts only point sizes above 0, and CellWidth is 0 until the creator sets it.
    font.setPointSize(std::max(1, CellWidth / 2));
    font.setBold(true);
    painter.setFont(font);
    if (Key != 0) DrawKey(painter, Key);

    if (TimerStrVisible) {
        // For a cell of 30, a is 6 and the bar covers x 6 to 23 and y 24 to 25: a QRect made from
        // two points includes both corners.
        const int a = CellWidth / 5;
        painter.fillRect(QRect(QPoint(a, CellWidth - 6), QPoint(CellWidth - a - 1, CellWidth - 5)),
                         Qt::black);
    }
}

void TLetImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) FPressed = true;
    event->accept();
}

void TLetImage::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release over the same cell; the release that ends a
    // double click is not a second click.
    const bool click = FPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared only after click has been worked out from it, and before the signal, so a slot finds
    // the cell at rest.
    if (event->button() == Qt::LeftButton) FPressed = false;
    event->accept();
    if (click) emit Click(this);
}

void TLetImage::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press as this event instead of mousePressEvent, so FPressed stays
    // false and the closing release emits no Click.
    FPressed = false;
    event->accept();
    if (event->button() == Qt::LeftButton) emit DblClick(this);
}

// ---------------------------------------------------------------------------
// TLetInputScrollBox

TLetInputScrollBox::TLetInputScrollBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Keys reach the row through HandleKey; the input line beneath keeps the focus.
    setFocusPolicy(Qt::NoFocus);
    FViewport = new QWidget(this);
    FViewport->setFocusPolicy(Qt::NoFocus);
    FViewport->setGeometry(contentsRect());
    // Each widget here is a child of the one around it, so Qt deletes the content and its cells
    // along with the row.
    FContent = new QWidget(FViewport);
    FContent->setFocusPolicy(Qt::NoFocus);
}

void TLetInputScrollBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Only the viewport follows a new size; the cells keep the side they got in CreateCells.
    FViewport->setGeometry(contentsRect());
}

void TLetInputScrollBox::CreateCells() {
    for (TLetImage*& cell : FCells) {
        // After this FCurrentCell may point to a deleted cell until it is set to cell 0 below, so
        // nothing in between may use it.
        delete cell;
        cell = nullptr;
    }
    FViewport->setGeometry(contentsRect());
    // The side must be at least 1, because KeepCurrentInView steps by it and a step of 0 would
    // never end its loops.
    FCellSide = std::max(1, contentsRect().height());
    const int h = FCellSide;
    for (int i = 0; i < kCellCount; ++i) {
        auto* cell = new TLetImage(FContent);
        cell->Color = Qt::white;
        cell->CellWidth = h;
        cell->Key = 32;
        cell->SetLetterSet(engine::LetterSet{});
        cell->Tag = i;
        cell->setGeometry(i * (h + 1), 0, h, h);
        connect(cell, &TLetImage::Click, this, &TLetInputScrollBox::CellClick);
        connect(cell, &TLetImage::DblClick, this,
                [this](TLetImage* sender) { emit DblClick(sender); });
        // Qt keeps a child hidden if it is added after its parent was shown, unless it is shown
        // explicitly.
        cell->show();
        FCells[i] = cell;
    }
    // Thirty cells with 29 gaps of one pixel: a side of 28 gives 30 * 29 - 1 = 869.
    FContent->resize(kCellCount * (h + 1) - 1, h);
    FCurrentIndex = 0;
    FCurrentCell = FCells[0];
    ScrollContent(0);
    Repaint();
}

std::string TLetInputScrollBox::GetMask(engine::LetterSets& sets) const {
    std::string mask;
    for (int i = 0; i < kCellCount; ++i) {
        const TLetImage* cell = FCells[i];
        if (cell == nullptr) break;
        // Key 0 is an empty cell like 32: it becomes a blank, never a zero byte.
        mask += static_cast<char>(cell->Key == 0 ? ' ' : static_cast<unsigned char>(cell->Key));
        sets[i] = cell->FLetterSet;
    }
    // Only trailing blanks go: A, blank, C and then blanks give "A C". A row of blanks gives an
    // empty mask. The sets above are copied for the blank cells too.
    const auto last = mask.find_last_not_of(' ');
    mask.erase(last == std::string::npos ? 0 : last + 1);
    return mask;
}

// Characters past the 30th are ignored, and the cursor and the scroll position stay where they
// are.
void TLetInputScrollBox::SetMask(const std::string& mask, const engine::LetterSets& sets) {
    for (int i = 0; i < kCellCount; ++i) {
        TLetImage* cell = FCells[i];
        if (cell == nullptr) break;
        if (i < static_cast<int>(mask.size())) {
            // The cast keeps codes above 127 positive: 0xC6 is stored as 198, not as a negative
            // number.
            cell->Key = static_cast<unsigned char>(mask[i]);
            cell->SetLetterSet(sets[i]);
        } else {
            cell->Key = 32;
        }
        cell->Repaint();
    }
}

void TLetInputScrollBox::HandleKey(int virtualKey, unsigned char character) {
    if (FCurrentCell == nullptr) return;
    const unsigned char c = platform::AnsiUpper(character);
    // The character is tried before the virtual key. Backspace may arrive with character 8, which
    // reaches the switch as long as the alphabet does not hold it.
    const bool accepted =
        character != 0 && (c == '*' || c == '?' || (FLetters != nullptr && FLetters->HasLetter(c)));
    if (accepted) {
        FCurrentCell->Key = c;
        // Otherwise the set of an earlier "#" would stay behind the typed letter and go out with
        // GetMask.
        FCurrentCell->SetLetterSet(engine::LetterSet{});
        FCurrentCell->Repaint();
        // A typed blank (an alphabet may hold one) counts as an empty cell, which
        // Right does not leave; the cursor still has to pass it, or the next
        // letter would replace it.
        if (c == ' ' && FCurrentIndex < kCellCount - 1)
            MoveCursor(FCurrentIndex + 1);
        else
            HandleKey(VkRight, 0);
    } else {
        switch (virtualKey) {
            case VkBack:
                // Falling through from cell 0 would delete the first letter, which does not lie
                // before the cursor.
                if (FCurrentIndex == 0) return;
                MoveCursor(FCurrentIndex - 1);
                [[fallthrough]];
            case VkDelete: {
                // The run of filled cells from the cursor on moves one place left.
                int i = FCurrentIndex;
                // The blank that ends the run is copied too and so empties the last filled cell.
                // With "AB#D" and the cursor on 1, cells 1 to 3 become "#", "D" and blank. Sets
                // move with their keys, so a "#" keeps its letters.
                while (i < kCellCount - 1 && !FCells[i]->IsEmpty()) {
                    FCells[i]->Key = FCells[i + 1]->Key;
                    FCells[i]->SetLetterSet(FCells[i + 1]->FLetterSet);
                    FCells[i]->Repaint();
                    FCells[i + 1]->Repaint();
                    ++i;
                }
                // Cell 29 has no right neighbour to copy from, so it is blanked here, whether the
                // run reached it or the cursor stood on it.
                if (i == kCellCount - 1) {
                    FCells[i]->Key = 32;
                    FCells[i]->SetLetterSet(engine::LetterSet{});
                    FCells[i]->Repaint();
                }
                break;
            }
            case VkEnd: {
                // Searching from the right passes over inner blanks: "A  D" puts the cursor on 4.
                // An empty row ends at n = -1 and gives 0; a full one is held at 29.
                int n = kCellCount - 1;
                while (n >= 0 && FCells[n]->IsEmpty()) --n;
                MoveCursor(std::min(n + 1, kCellCount - 1));
                break;
            }
            case VkHome:
                MoveCursor(0);
                break;
            case VkLeft:
                if (FCurrentIndex > 0) MoveCursor(FCurrentIndex - 1);
                break;
            case VkRight:
                if (FCurrentIndex <= kCellCount - 2 && !FCurrentCell->IsEmpty())
                    MoveCursor(FCurrentIndex + 1);
                break;
            default:
                break;
        }
    }
    KeepCurrentInView();
}

void TLetInputScrollBox::BlinkCursor() {
    if (FCurrentCell == nullptr) return;
    FCurrentCell->TimerStrVisible = !FCurrentCell->TimerStrVisible;
    FCurrentCell->Repaint();
}

TLetImage* TLetInputScrollBox::CellByIndex(int index) const {
    for (TLetImage* cell : FCells)
        if (cell != nullptr && cell->Tag == index) return cell;
    return nullptr;
}

void TLetInputScrollBox::Repaint() {
    update();
    for (TLetImage* cell : FCells)
        if (cell != nullptr) cell->Repaint();
}

void TLetInputScrollBox::CellClick(TLetImage* sender) {
    if (sender == nullptr || sender->Tag < 0 || sender->Tag >= kCellCount) return;
    // Cells of another row carry the same Tag values, so the pointer itself has to match.
    if (FCells[sender->Tag] != sender) return;
    MoveCursor(sender->Tag);
    KeepCurrentInView();
}

void TLetInputScrollBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) emit DblClick(this);
}

// Needs a current cell and an index from 0 to 29, which the callers see to. The bar is switched on
// at once, whatever the blink phase. Scrolling is left to the caller.
void TLetInputScrollBox::MoveCursor(int index) {
    FCurrentCell->TimerStrVisible = false;
    FCurrentCell->Repaint();
    FCurrentIndex = index;
    FCurrentCell = FCells[index];
    FCurrentCell->TimerStrVisible = true;
    FCurrentCell->Repaint();
}

void TLetInputScrollBox::KeepCurrentInView() {
    if (FCurrentCell == nullptr) return;
    const int h = FCellSide;
    // Measured against the client width, so the whole cell is visible and none of
    // it hides under the frame.
    const int clientWidth = contentsRect().width();
    // With a side of 28 and a client width of 298, cell 10 starts at 290 and would end at 318, so
    // one step sets the offset to 28. As the offset only changes by whole sides from 0, going back
    // to cell 0 lands exactly on 0. In a row narrower than one cell the second loop has the last
    // word and shows the cell's left edge.
    int offset = FScrollOffset;
    while (FCurrentCell->x() - offset + h > clientWidth && offset < FContent->width()) offset += h;
    while (FCurrentCell->x() - offset < 0) offset -= h;
    ScrollContent(offset);
}

void TLetInputScrollBox::ScrollContent(int offset) {
    FScrollOffset = offset;
    // The cells keep their x within FContent, which is why KeepCurrentInView subtracts the offset
    // from it.
    FContent->move(-offset, 0);
}
