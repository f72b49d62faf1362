#include "solver/app/SynonymPanel.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolButton>

#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/qt/AnsiText.h"
#include "solver/app/MainUnitParts.h"
#include "solver/engine/SynonymLookup.h"

using mainunit::kPollIntervalMs;

namespace {

// A memo's text as Windows-1252, one byte per QChar, so that positions in it are
// the widget's cursor positions (toPlainText joins lines with '\n').
std::string MemoAnsiText(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    std::string ansi;
    ansi.reserve(static_cast<size_t>(text.size()));
    for (const QChar ch : text) {
        const int c = platform::CodePointToAnsi(ch.unicode());
        ansi.push_back(c < 0 ? '?' : static_cast<char>(c));
    }
    return ansi;
}

// The index of the character under pos (viewport coordinates), or -1 over empty
// space. cursorForPosition gives the nearest gap between characters: the character
// is the one before it when the mouse lies left of the gap, else the one after.
int CharacterUnderMouse(const QPlainTextEdit* memo, const QPoint& pos) {
    const QTextCursor gap = memo->cursorForPosition(pos);
    const QRect rect = memo->cursorRect(gap);
    if (pos.y() < rect.top() || pos.y() > rect.bottom()) return -1;  // below the text
    if (pos.x() < rect.x()) return gap.atBlockStart() ? -1 : gap.position() - 1;
    return gap.atBlockEnd() ? -1 : gap.position();
}

// sbLastClick's feedback while it reads a long group without pumping messages.
class ScanProgressBar : public engine::SynonymScanProgress {
  public:
    explicit ScanProgressBar(QProgressBar* bar) : FBar(bar) {}
    void Begin() override {
        platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Hourglass);
        FPaintClock.start();
    }
    void Step() override {
        FBar->setValue(engine::StepProgress(FBar->value()));
        // Nothing repaints during the scan unless asked; a repaint per step would
        // cost more than the steps.
        if (FPaintClock.elapsed() >= kPollIntervalMs) {
            FBar->repaint();
            FPaintClock.restart();
        }
    }
    void End() override {
        FBar->setValue(FBar->minimum());
        platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Default);
    }

  private:
    QProgressBar* FBar;
    QElapsedTimer FPaintClock;
};

}  // namespace

SynonymPanel::SynonymPanel(engine::Dictionary& dictionary)
    : FPager(std::make_unique<engine::SynonymPager>(dictionary)) {}

SynonymPanel::~SynonymPanel() = default;

void SynonymPanel::Render(bool scrollToTop) {
    const engine::SynonymButtons& b = FPager->Buttons();
    FView.First->setEnabled(b.sbFirst);
    FView.Prev->setEnabled(b.sbPrev);
    FView.Next->setEnabled(b.sbNext);
    FView.Last->setEnabled(b.sbLast);
    FView.Sort->setEnabled(b.sbSort);
    QPlainTextEdit* memo = FView.Memo;
    if (FPager->PageRevision() != FRenderedRevision) {
        FRenderedRevision = FPager->PageRevision();
        memo->setPlainText(AnsiToQString(FPager->MemoText()));
    }
    if (scrollToTop) {
        memo->moveCursor(QTextCursor::Start);
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->minimum());
        memo->horizontalScrollBar()->setValue(memo->horizontalScrollBar()->minimum());
    }
}

void SynonymPanel::Show(int32_t offset, bool fresh) {
    FPager->ShowSynonyms(offset, fresh);
    Render(true);
}

void SynonymPanel::First() {
    FPager->sbFirstClick();
    Render(true);
}

void SynonymPanel::Prev() {
    FPager->sbPrevClick();
    Render(true);
}

void SynonymPanel::Next() {
    FPager->sbNextClick();
    Render(true);
}

void SynonymPanel::Last() {
    ScanProgressBar progress(FView.Progress);
    FPager->sbLastClick(&progress);
    Render(true);
}

void SynonymPanel::Sort() {
    FPager->sbSortClick();
    Render(true);
}

void SynonymPanel::ForgetGroup() {
    FPager->ForgetGroup();
    Render(false);
}

void SynonymPanel::DictionaryLoaded() {
    FPager->DictionaryLoaded();
    Render(true);
}

void SynonymPanel::ForgetLinks() {
    FPager->ForgetGroup();
    FPager->SynonymWordLinks.Clear();
    Render(false);
}

int32_t SynonymPanel::SelectedLink(const engine::WordLinkList& links, const QPlainTextEdit* memo) {
    const QTextCursor selection = memo->textCursor();
    return engine::MemoDblClickLink(links, MemoAnsiText(memo), selection.selectionStart(),
                                    selection.selectionEnd() - selection.selectionStart());
}

int32_t SynonymPanel::SelectedPanelLink(const QPlainTextEdit* memo) const {
    const QTextCursor selection = memo->textCursor();
    return engine::Memo1DblClickLink(FPager->SynonymWordLinks, MemoAnsiText(memo),
                                     selection.selectionStart(),
                                     selection.selectionEnd() - selection.selectionStart());
}

void SynonymPanel::SelectWordAt(QPlainTextEdit* memo, const QPoint& pos) {
    const int position = CharacterUnderMouse(memo, pos);
    const engine::TextSelection selected =
        engine::DoubleClickSelection(MemoAnsiText(memo), position);
    // Shown to the user as well: this is the word the handler takes. Over empty
    // space the caret stays where the click put it, so the memo does not scroll.
    QTextCursor cursor = memo->cursorForPosition(pos);
    if (selected.length > 0) {
        cursor.setPosition(selected.start);
        cursor.setPosition(selected.start + selected.length, QTextCursor::KeepAnchor);
    }
    memo->setTextCursor(cursor);
}
