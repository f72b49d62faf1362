// The synonyms panel right of the splitter: the five page buttons (sbFirst,
// sbPrev, sbSort, sbNext, sbLast) over Memo1.
//
// The panel owns one engine::SynonymPager over the window's dictionary, which
// holds the panel's state (the group on show, the next page, the links of the
// words on the page, which synonym file is read), and renders it: the buttons
// from the pager's Buttons(), Memo1 from its lines when they changed, Memo1
// scrolled to its first line. A double click on a result memo or on Memo1
// selects the blank-delimited word under the mouse (engine::DoubleClickSelection,
// not the text widget's own word selection, which stops at punctuation), and the
// word's link says which group to show.
//
// Why a class of its own: the window's handlers (sbFirstClick ... sbSortClick,
// MemoDblClick, Memo1DblClick) only delegate here; the panel is handed its
// controls once they are built and reaches nothing else of the window.
#pragma once

#include <cstdint>
#include <memory>

#include "solver/engine/Dictionary.h"
#include "solver/engine/SynonymPages.h"
#include "solver/engine/WordLinks.h"

class QPlainTextEdit;
class QPoint;
class QProgressBar;
class QToolButton;

class SynonymPanel {
  public:
    // The controls the panel renders into; the progress bar shows sbLast's scan.
    struct View {
        QToolButton* First = nullptr;
        QToolButton* Prev = nullptr;
        QToolButton* Sort = nullptr;
        QToolButton* Next = nullptr;
        QToolButton* Last = nullptr;
        QPlainTextEdit* Memo = nullptr;
        QProgressBar* Progress = nullptr;
    };

    explicit SynonymPanel(engine::Dictionary& dictionary);
    ~SynonymPanel();
    void Attach(const View& view) { FView = view; }

    engine::SynonymPager& Pager() { return *FPager; }
    const engine::SynonymPager& Pager() const { return *FPager; }

    // The five page buttons from the pager; Memo1 from its lines when they changed
    // since the last render; with scrollToTop Memo1 shows its first line.
    void Render(bool scrollToTop);
    // Reads the page at offset (fresh: a group's head entry, the page starts with
    // its heading) and renders it.
    void Show(int32_t offset, bool fresh);
    void First();
    void Prev();
    void Next();
    void Last();
    void Sort();
    // The group on show is left (a new search, another tab).
    void ForgetGroup();
    // Another dictionary was opened: the page, its group and its links go, their
    // offsets belong to the files just closed.
    void DictionaryLoaded();
    // Forgets the page's links and the group on show while Memo1 keeps its text.
    void ForgetLinks();

    // The link of the word selected in memo, looked up in links (a result memo) or,
    // for SelectedPanelLink, in the page's own links (Memo1); negative for none.
    static int32_t SelectedLink(const engine::WordLinkList& links, const QPlainTextEdit* memo);
    int32_t SelectedPanelLink(const QPlainTextEdit* memo) const;
    // Selects the blank-delimited word under pos (viewport coordinates) in memo, as
    // a double click does; over empty space the caret goes where the click put it.
    static void SelectWordAt(QPlainTextEdit* memo, const QPoint& pos);

  private:
    std::unique_ptr<engine::SynonymPager> FPager;
    View FView;
    uint64_t FRenderedRevision = 0;
};
