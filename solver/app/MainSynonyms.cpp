/*
 * Shows the synonyms panel and turns double-clicks into synonym lookups. A double-click is
 * resolved to a character, then to a word that is selected in the memo, and the handler for that
 * memo looks the selection up among the word links. A link that is found goes to FSynonymPager,
 * which keeps the group, the page and the button states, and RenderSynonyms copies these to the
 * widgets. Whatever changes the pager here must therefore be followed by RenderSynonyms. Positions
 * are shared between widget and engine, so the text must keep one byte per QChar.
 */
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolButton>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/qt/AnsiText.h"
#include "shared/ComRegUnit.h"
#include "shared/CommonUnit.h"
#include "solver/app/DictionarySelection.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainUnit.h"
#include "solver/app/MainUnitParts.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/Unit2.h"
#include "solver/engine/ResultTabs.h"
#include "solver/engine/SearchRun.h"
#include "solver/engine/SearchTexts.h"
#include "solver/engine/SynonymLookup.h"

using mainunit::kPollIntervalMs;

// --- The panel on and off ------------------------------------------------------------

void TfrmMain::sbSynonymsClick() {
    // isHidden tells whether the splitter itself was switched off; isVisible would also be false
    // while the window is not yet shown.
    const bool visible = panSplitter->isHidden();
    panSplitter->setVisible(visible);
    panRight->setVisible(visible);
    if (visible) {
        panSplitter->setProperty("tag", 1);
        // The panes are laid out by the splitter's own mouse handlers, so showing the panel and
        // dragging the splitter go through the same code.
        panSplitterMouseMove(0);
        panSplitterMouseUp(Qt::LeftButton);
    } else {
        // With the panel gone, the left side takes the full width.
        panLeft->resize(centralWidget()->width(), panLeft->height());
    }
    sbSynonyms->setChecked(visible);
    On1->setChecked(visible);
    Off1->setChecked(!visible);
    // The pager buttons are switched only when they stand clear of the help button by more than 10
    // pixels. With help at 300 and 25 wide, sbFirst must lie beyond 335; otherwise their
    // visibility is left alone.
    if (sbHelp->x() + sbHelp->width() + 10 < sbFirst->x()) {
        for (QToolButton* b : {sbFirst, sbPrev, sbSort, sbNext, sbLast})
            b->setVisible(sbSynonyms->isChecked());
    }
}

void TfrmMain::On1Click() {
    if (!sbSynonyms->isChecked()) sbSynonymsClick();
    // Choosing a checkable item toggles its mark, so the mark is set again from the real state,
    // also when the panel was on already.
    On1->setChecked(sbSynonyms->isChecked());
}

void TfrmMain::Off1Click() {
    if (sbSynonyms->isChecked()) sbSynonymsClick();
    Off1->setChecked(!sbSynonyms->isChecked());
}

// --- Synonyms ---------------------------------------------------------------------------

namespace {

// A memo's text as Windows-1252, one byte per QChar, so that positions in it are
// the widget's cursor positions (toPlainText joins lines with '\n').
std::string MemoAnsiText(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    std::string ansi;
    ansi.reserve(static_cast<size_t>(text.size()));
    for (const QChar ch : text) {
        const int c = platform::CodePointToAnsi(ch.unicode());
        // A character outside the code page becomes a question mark and is not dropped: leaving it
        // out would move all later positions down by one.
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
    // Over the right half of character 5 the nearest gap is 6 and the mouse lies left of it,
    // giving 5; over its left half the gap is 5 and gives 5 directly. At the start or end of a
    // line there is no character on that side.
    if (pos.x() < rect.x()) return gap.atBlockStart() ? -1 : gap.position() - 1;
    return gap.atBlockEnd() ? -1 : gap.position();
}

// sbLastClick's feedback while it reads a long group without pumping messages.
class ScanProgressBar : public engine::SynonymScanProgress {
  public:
    // The bar is borrowed and must outlive this object. Begin must come before Step, which reads
    // the clock that Begin starts.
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
            // repaint draws at once, whereas update would wait for an event loop that does not run
            // during the scan.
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

void TfrmMain::RenderSynonyms(bool scrollToTop) {
    const engine::SynonymButtons& b = FSynonymPager->Buttons();
    sbFirst->setEnabled(b.sbFirst);
    sbPrev->setEnabled(b.sbPrev);
    sbNext->setEnabled(b.sbNext);
    sbLast->setEnabled(b.sbLast);
    sbSort->setEnabled(b.sbSort);
    // The text is replaced only when the pager has a new page. Setting it again would cost a
    // repaint and lose the user's selection and scroll position.
    if (FSynonymPager->PageRevision() != FRenderedSynonymRevision) {
        FRenderedSynonymRevision = FSynonymPager->PageRevision();
        Memo1->setPlainText(AnsiToQString(FSynonymPager->MemoText()));
    }
    if (scrollToTop) {
        // Moving the cursor also drops the selection; the bars are then set as well, so that the
        // view starts at the top left.
        Memo1->moveCursor(QTextCursor::Start);
        Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->minimum());
        Memo1->horizontalScrollBar()->setValue(Memo1->horizontalScrollBar()->minimum());
    }
}

void TfrmMain::ShowSynonyms(int32_t offset, bool fresh) {
    FSynonymPager->ShowSynonyms(offset, fresh);
    RenderSynonyms(true);
}

void TfrmMain::sbFirstClick() {
    FSynonymPager->sbFirstClick();
    RenderSynonyms(true);
}

void TfrmMain::sbPrevClick() {
    FSynonymPager->sbPrevClick();
    RenderSynonyms(true);
}

void TfrmMain::sbNextClick() {
    FSynonymPager->sbNextClick();
    RenderSynonyms(true);
}

void TfrmMain::sbLastClick() {
    // Lives just for this call; the other pager buttons report no progress.
    ScanProgressBar progress(ProgressBar1);
    FSynonymPager->sbLastClick(&progress);
    RenderSynonyms(true);
}

void TfrmMain::sbSortClick() {
    FSynonymPager->sbSortClick();
    RenderSynonyms(true);
}

void TfrmMain::MemoDblClick(QObject* sender) {
    auto* memo = qobject_cast<QPlainTextEdit*>(sender);
    const int page = PageControl1->currentIndex();
    // The page number picks the link list, so it must be a valid index; Qt gives -1 when there is
    // no current page.
    if (!memo || page < 0 || page >= kPageCount) return;
    const QTextCursor selection = memo->textCursor();
    // The selection is passed as start and length: a word from 12 to 17 becomes 12 and 5. A
    // negative result means that no link was found, and the panel stays as it is.
    const int32_t link = engine::MemoDblClickLink(
        TabWordLinks[static_cast<size_t>(page)], MemoAnsiText(memo), selection.selectionStart(),
        selection.selectionEnd() - selection.selectionStart());
    if (link >= 0) ShowSynonyms(link, true);
}

void TfrmMain::Memo1DblClick(QObject* sender) {
    auto* memo = qobject_cast<QPlainTextEdit*>(sender);
    if (!memo) return;
    const QTextCursor selection = memo->textCursor();
    // The same lookup for the synonyms memo, whose links belong to the pager and not to a tab.
    const int32_t link = engine::Memo1DblClickLink(
        FSynonymPager->SynonymWordLinks, MemoAnsiText(memo), selection.selectionStart(),
        selection.selectionEnd() - selection.selectionStart());
    if (link >= 0) ShowSynonyms(link, true);
}

// Mouse events of a text widget arrive at its viewport, so the viewport is compared and the memo
// returned. Other objects give null.
QPlainTextEdit* TfrmMain::DoubleClickMemo(QObject* watched) const {
    if (watched == Memo1->viewport()) return Memo1;
    for (QPlainTextEdit* memo : FResultMemos)
        if (watched == memo->viewport()) return memo;
    return nullptr;
}

// The selection must be set before the handler is called, since the handler reads the word back
// from the memo's cursor.
void TfrmMain::MemoDoubleClickAt(QPlainTextEdit* memo, const QPoint& pos) {
    const int position = CharacterUnderMouse(memo, pos);
    const engine::TextSelection selected =
        engine::DoubleClickSelection(MemoAnsiText(memo), position);
    // Shown to the user as well: this is the word the handler takes. Over empty
    // space the caret stays where the click put it, so the memo does not scroll.
    QTextCursor cursor = memo->cursorForPosition(pos);
    if (selected.length > 0) {
        // The first call places the anchor and the second moves only the caret: start 10 and
        // length 4 select 10 to 14.
        cursor.setPosition(selected.start);
        cursor.setPosition(selected.start + selected.length, QTextCursor::KeepAnchor);
    }
    memo->setTextCursor(cursor);
    if (memo == Memo1)
        Memo1DblClick(memo);
    else
        MemoDblClick(memo);
}

// For memos that keep their text while the dictionary under them changes: the words stay readable,
// but a double-click finds no link. The pager forgets its group before the rendering, which brings
// the buttons up to date without asking for a scroll to the top.
void TfrmMain::ForgetLinks() {
    for (auto& links : TabWordLinks) links.Clear();
    FSynonymPager->ForgetGroup();
    FSynonymPager->SynonymWordLinks.Clear();
    RenderSynonyms(false);
}
