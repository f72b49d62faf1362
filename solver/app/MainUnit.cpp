/*
 * Runs the window once it is built: it switches the search modes, follows tab changes, passes
 * synonym requests to the panel, lets the demonstration act on the active tab and places the
 * controls. AdvancedMode and AnagramMode decide what TopPanelResize arranges, so a mode switch
 * sets them before it asks for a layout. The checked state of sbSynonyms stands for the panel
 * being on, and the menu items On1 and Off1 go through the same toggle. FormResize and that toggle
 * fit the two panels by replaying a splitter drag of zero pixels, which keeps the width rules in
 * the drag handlers.
 */
#include "solver/app/MainUnit.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/qt/AnsiText.h"
#include "shared/CommonUnit.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainUnitParts.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/SplashUnit.h"
#include "solver/app/Unit2.h"

TfrmMain* frmMain = nullptr;

namespace {

// Held outside the window because SetTerminateHandler is static and may be called before a window
// exists. While it is empty, ApplicationTerminate uses its own way of ending.
std::function<void()> gTerminateHandler;

constexpr int kToolbarHeight = 25;
constexpr int kSplitterWidth = 4;
// The splitter's left edge keeps this many pixels from the left side and from the right side of
// the client area.
constexpr int kSplitterMargin = 10;

}  // namespace

bool TFontDialog::Execute(QWidget* parent) {
    // The dialog works on a copy, so cancelling it leaves Font unchanged.
    app::FontSpec chosen = Font;
    if (!app::CurrentAppDialogs().ExecuteFontDialog(parent, chosen)) return false;
    Font = chosen;
    return true;
}

bool TPrintDialog::Execute(QWidget* parent, QPrinter& printer) {
    return app::CurrentAppDialogs().ExecutePrintDialog(parent, printer);
}

// --- Ending the application --------------------------------------------------------

void TfrmMain::SetTerminateHandler(std::function<void()> handler) {
    gTerminateHandler = std::move(handler);
}

void TfrmMain::ApplicationTerminate() {
    // Set before the handler runs, so that code called from the handler already sees
    // TerminateRequested() as true.
    FTerminateRequested = true;
    if (gTerminateHandler) {
        gTerminateHandler();
        return;
    }
    // Like a quit message: ends the message loop that is running, or the next one
    // to start.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// --- Tabs and search modes -----------------------------------------------------------

QString TfrmMain::TabCaption(int index) const {
    QString text = PageControl1->tabText(index);
    // Undoes the doubling done by SetTabCaption, so callers get the caption as it was given.
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text;
}

void TfrmMain::SetTabCaption(int index, const QString& caption) {
    QString text = caption;
    // A single ampersand in a tab's text marks a shortcut letter and is not drawn. The caption A&B
    // is therefore stored as A&&B and shows as A&B.
    text.replace(QStringLiteral("&"), QStringLiteral("&&"));
    PageControl1->setTabText(index, text);
}

void TfrmMain::PageControl1Change(int index) {
    // While this flag is set the handler does nothing at all: the synonym group, the input line
    // and CellMask stay as they are.
    if (FChangingPage) return;
    FSynonyms.ForgetGroup();
    const TabControls c = FindTabControls(PageControl1->widget(index));
    // A tab that holds an anagram search shows its question; its caption is no mask.
    const bool anagrams = AnagramMode && FAnagrams.HasQuestion(index);
    if (c.Edit && c.Row) {
        if (anagrams)
            FAnagrams.ShowQuestion(index);
        else
            c.Edit->setText(TabCaption(index));
        c.Edit->setFocus();
        // Taken again at each tab change, since every sheet is asked for its own row while the
        // window holds a single CellMask.
        CellMask = c.Row->GetMask(CellSets);
    }
    TopPanelResize();
}

void TfrmMain::spbtnSearchClick() {
    // Anagram search counts as not advanced here, because AnagramSearch1Click clears AdvancedMode.
    // A click in that mode therefore leads to advanced search.
    if (AdvancedMode)
        SimpleSearch1Click();
    else
        AdvancedSearch1Click();
    // In demonstration mode the switch is refused; the button shows the mode in force.
    spbtnSearch->setChecked(AdvancedMode);
}

void TfrmMain::AdvancedSearch1Click() {
    if (DemoModeOn()) {
        // A checkable menu item has already flipped its mark when its handler runs, so refusing
        // the switch means putting the mark back.
        AdvancedSearch1->setChecked(AdvancedMode);
        return;
    }
    AdvancedSearch1->setChecked(true);
    SimpleSearch1->setChecked(false);
    AnagramSearch1->setChecked(false);
    AnagramMode = false;
    FAnagrams.Show(false);
    AdvancedMode = true;
    // The mode holds for the whole window, so the rows of all tabs change together. The layout
    // that follows covers the active sheet only; the others are laid out by PageControl1Change
    // when they come to the front.
    for (QWidget* sheet : TabSheets)
        if (const TabControls c = FindTabControls(sheet); c.Row) c.Row->show();
    TopPanelResize();
    spbtnSearch->setChecked(true);
}

// Has no demonstration check, unlike the other two modes, so simple search can be chosen at any
// time. AnagramSearch1Click also uses it to leave advanced search.
void TfrmMain::SimpleSearch1Click() {
    SimpleSearch1->setChecked(true);
    AdvancedSearch1->setChecked(false);
    AnagramSearch1->setChecked(false);
    AnagramMode = false;
    FAnagrams.Show(false);
    AdvancedMode = false;
    for (QWidget* sheet : TabSheets)
        if (const TabControls c = FindTabControls(sheet); c.Row) c.Row->hide();
    TopPanelResize();
    spbtnSearch->setChecked(false);
}

void TfrmMain::AnagramSearch1Click() {
    if (DemoModeOn()) {
        AnagramSearch1->setChecked(AnagramMode);
        return;
    }
    // Hides the letter rows on every tab and clears AdvancedMode, so the two mode flags are not
    // set together. It also switches the anagram controls off, which is why AnagramMode and
    // Show(true) have to come after it.
    if (AdvancedMode) SimpleSearch1Click();
    AnagramSearch1->setChecked(true);
    SimpleSearch1->setChecked(false);
    AdvancedSearch1->setChecked(false);
    AnagramMode = true;
    FAnagrams.Show(true);
    TopPanelResize();
    spbtnSearch->setChecked(false);
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Edit) c.Edit->setFocus();
    // The index is built now rather than at the first search, which then answers
    // at once; a dictionary that cannot be read tells so at the search.
    try {
        AnagramIndex();
    } catch (const std::exception&) {
    }
}

TfrmMain::AnagramControls TfrmMain::FindAnagramControls(QWidget* sheet) const {
    // TabSheets is in page order, so the position found is the page index that FAnagrams works
    // with. A sheet that is not in the list yields default-constructed controls.
    const auto at = std::find(TabSheets.begin(), TabSheets.end(), sheet);
    if (at == TabSheets.end()) return {};
    return FAnagrams.ControlsOf(static_cast<int>(at - TabSheets.begin()));
}

unsigned char TfrmMain::AnagramKeyPress(const QLineEdit* edit, unsigned char character) const {
    const auto at = std::find(TabSheets.begin(), TabSheets.end(), ActiveSheet());
    return FAnagrams.KeyPress(static_cast<int>(at - TabSheets.begin()), edit, character,
                              FDictionary->Letters());
}

const engine::AnagramIndex& TfrmMain::AnagramIndex() { return FAnagrams.Index(*FDictionary); }

void TfrmMain::LetInputScrollBoxDblClick(QObject* sender) {
    auto* cell = qobject_cast<TLetImage*>(sender);
    if (!cell || !Form2) return;
    // The editor starts from the cell's present text. Text and letter set then go back to the cell
    // in one call, so that the two stay in step.
    QString text = cell->AdvancedSearchStrForChar;
    engine::LetterSet set;
    Form2->EditLetterSet(text, set);
    cell->TakeEditedSet(text, set);
    // Typing goes on in the row: the keys must reach this window again, also where
    // no window manager hands the activation back when the dialog closes.
    activateWindow();
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Edit) c.Edit->setFocus();
}

void TfrmMain::Timer1Timer() {
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Row) c.Row->BlinkCursor();
    // The demonstration shares the timer with the blinking cursor and gets one call per tick,
    // whichever sheet is active.
    DemoStep(FDemoTarget);
}

// --- The demonstration's view of the window ---------------------------------------------

bool TfrmMain::DemoBusy() const { return SearchRunning(); }

bool TfrmMain::DemoCanType() const {
    const TabControls c = FindTabControls(ActiveSheet());
    return c.Edit && c.Button;
}

void TfrmMain::DemoType(const std::string& text) {
    QLineEdit* edit = FindTabControls(ActiveSheet()).Edit;
    if (!edit) return;
    // The text replaces the whole line rather than being added to it. Setting it produces no key
    // events, so the keyboard filters do not see it.
    if (text.empty())
        edit->clear();
    else
        edit->setText(AnsiToQString(text));
}

void TfrmMain::DemoSearch() {
    // Goes through the button, so the search starts as it does for a user's click. A disabled
    // button ignores the call.
    if (QPushButton* button = FindTabControls(ActiveSheet()).Button) button->click();
}

bool TfrmMain::DemoSynonymsOn() const { return sbSynonyms->isChecked(); }

std::optional<int32_t> TfrmMain::DemoFirstMarkedWord() const {
    const int page = PageControl1->currentIndex();
    // The current index is -1 when the tab widget has no page, and the array below may only be
    // indexed from 0 to kPageCount - 1.
    if (page < 0 || page >= kPageCount) return std::nullopt;
    const engine::WordLinkList& links = TabWordLinks[static_cast<size_t>(page)];
    if (links.Count() == 0 || !links.Objects(0)) return std::nullopt;
    return links.Objects(0)->SynonymLink;
}

void TfrmMain::DemoShowSynonyms(int32_t link) { ShowSynonyms(link, true); }

// Runs as the initialiser of FDemoTarget, before members declared after it, such as FSearch, are
// constructed. It may therefore only store the callables and not call them. They capture the
// window's address, so no copy of the target may be used after the window is gone.
DemoTarget TfrmMain::DemoTargetOfWindow() {
    DemoTarget t;
    t.busy = [this] { return DemoBusy(); };
    t.canType = [this] { return DemoCanType(); };
    t.type = [this](const std::string& text) { DemoType(text); };
    t.search = [this] { DemoSearch(); };
    t.synonymsOn = [this] { return DemoSynonymsOn(); };
    t.firstMarkedWord = [this] { return DemoFirstMarkedWord(); };
    t.showSynonyms = [this](int32_t link) { DemoShowSynonyms(link); };
    return t;
}

void TfrmMain::HelpTopics1Click() { shared::ShowHelp(); }

void TfrmMain::sbHelpClick() { shared::ShowHelp(); }

// Closing passes through closeEvent, as it does when the user closes the window from its frame.
void TfrmMain::Exit1Click() { close(); }

void TfrmMain::About1Click() { ShowSplash(true, true, this); }

// --- The panel on and off ------------------------------------------------------------

void TfrmMain::sbSynonymsClick() {
    // isHidden reports the splitter's own setting. isVisible would also be false while the window
    // itself is not on show, and the toggle would then go the wrong way.
    const bool visible = panSplitter->isHidden();
    panSplitter->setVisible(visible);
    panRight->setVisible(visible);
    if (visible) {
        // Tag 1 marks a drag in progress, without which the move is ignored. The move by 0 only
        // brings the splitter back within its limits, and the release then sizes both panels.
        panSplitter->setProperty("tag", 1);
        panSplitterMouseMove(0);
        panSplitterMouseUp(Qt::LeftButton);
    } else {
        // The left panel takes the full width. The splitter keeps its position while hidden, so
        // showing the panel again starts from there.
        panLeft->resize(centralWidget()->width(), panLeft->height());
    }
    sbSynonyms->setChecked(visible);
    On1->setChecked(visible);
    Off1->setChecked(!visible);
    // The paging buttons are touched only when there is room for them. If sbHelp ends at 140,
    // sbFirst must stand to the right of 150.
    if (sbHelp->x() + sbHelp->width() + 10 < sbFirst->x()) {
        for (QToolButton* b : {sbFirst, sbPrev, sbSort, sbNext, sbLast})
            b->setVisible(sbSynonyms->isChecked());
    }
}

void TfrmMain::On1Click() {
    // sbSynonymsClick is a toggle, so it is called only when the panel is off. Choosing the item
    // while the panel is on has just removed its mark, and the next line restores it.
    if (!sbSynonyms->isChecked()) sbSynonymsClick();
    On1->setChecked(sbSynonyms->isChecked());
}

void TfrmMain::Off1Click() {
    if (sbSynonyms->isChecked()) sbSynonymsClick();
    Off1->setChecked(!sbSynonyms->isChecked());
}

// --- The synonyms panel's handlers (SynonymPanel.h) -------------------------------------

void TfrmMain::ShowSynonyms(int32_t offset, bool fresh) { FSynonyms.Show(offset, fresh); }

void TfrmMain::sbFirstClick() { FSynonyms.First(); }
void TfrmMain::sbPrevClick() { FSynonyms.Prev(); }
void TfrmMain::sbNextClick() { FSynonyms.Next(); }
void TfrmMain::sbLastClick() { FSynonyms.Last(); }
void TfrmMain::sbSortClick() { FSynonyms.Sort(); }

void TfrmMain::MemoDblClick(QObject* sender) {
    auto* memo = qobject_cast<QPlainTextEdit*>(sender);
    const int page = PageControl1->currentIndex();
    if (!memo || page < 0 || page >= kPageCount) return;
    const int32_t link = SynonymPanel::SelectedLink(TabWordLinks[static_cast<size_t>(page)], memo);
    // A negative value means there is no link to follow, and the panel keeps what it shows.
    if (link >= 0) ShowSynonyms(link, true);
}

void TfrmMain::Memo1DblClick(QObject* sender) {
    auto* memo = qobject_cast<QPlainTextEdit*>(sender);
    if (!memo) return;
    const int32_t link = FSynonyms.SelectedPanelLink(memo);
    if (link >= 0) ShowSynonyms(link, true);
}

QPlainTextEdit* TfrmMain::DoubleClickMemo(QObject* watched) const {
    // A scroll area gets its mouse events through its viewport, so the watched object is compared
    // with the viewports and not with the memos.
    if (watched == Memo1->viewport()) return Memo1;
    for (QPlainTextEdit* memo : FResultMemos)
        if (watched == memo->viewport()) return memo;
    return nullptr;
}

void TfrmMain::MemoDoubleClickAt(QPlainTextEdit* memo, const QPoint& pos) {
    // The handlers called below look up the memo's selection, so the word has to be selected
    // first.
    SynonymPanel::SelectWordAt(memo, pos);
    if (memo == Memo1)
        Memo1DblClick(memo);
    else
        MemoDblClick(memo);
}

void TfrmMain::ForgetLinks() {
    for (auto& links : TabWordLinks) links.Clear();
    FSynonyms.ForgetLinks();
}

// --- Layout ---------------------------------------------------------------------------

QWidget* TfrmMain::ActiveSheet() const { return PageControl1->currentWidget(); }

void TfrmMain::TopPanelResize() {
    const TabControls c = FindTabControls(ActiveSheet());
    if (!c.TopPanel || !c.Edit || !c.Row || !c.Button) return;
    // Anagram search arranges more controls than the two modes below, so its panel does the whole
    // layout.
    if (AnagramMode) {
        FAnagrams.Layout(PageControl1->currentIndex(), c);
        return;
    }
    const int panelWidth = c.TopPanel->width();
    const int panelHeight = c.TopPanel->height();
    if (AdvancedMode) {
        // Row and button are centred as a pair, without counting the gap of 5. With a panel of
        // 613, a row of 400 and a button of 75, the row starts at (613 - 475) / 2 = 69 and the
        // button at 474.
        const int rowLeft = (panelWidth - (c.Row->width() + c.Button->width())) / 2;
        c.Row->move(rowLeft, (panelHeight - c.Row->height()) / 2);
        c.Button->move(rowLeft + c.Row->width() + 5, c.Button->y());
        c.Edit->move((panelWidth - 2 * c.Edit->width()) / 2, c.Edit->y());
    } else {
        // Centres the line together with an equal width to its right, which leaves space for the
        // button. A panel of 600 and a line of 200 put the line at 100 and the button at 310.
        c.Edit->move((panelWidth - 2 * c.Edit->width()) / 2, c.Edit->y());
        c.Button->move(c.Edit->x() + c.Edit->width() + 10, c.Button->y());
    }
    // The button takes the line's top edge instead of being centred by its own height, so their
    // upper edges align.
    const int editTop = (panelHeight - c.Edit->height()) / 2;
    c.Edit->move(c.Edit->x(), editTop);
    c.Button->move(c.Button->x(), editTop);
}

void TfrmMain::FormResize() {
    QWidget* client = centralWidget();
    const int clientWidth = client->width();
    const int clientHeight = client->height();

    // A client height of 418 gives 15 and one of 810 gives 30. Lower windows stay at 15.
    const int stripHeight = std::max(15, clientHeight / 27);
    Panel5->setGeometry(0, 0, clientWidth, kToolbarHeight);
    pButtonPanel->setGeometry(0, clientHeight - stripHeight, clientWidth, stripHeight);
    panBig->setGeometry(0, kToolbarHeight, clientWidth,
                        std::max(0, clientHeight - kToolbarHeight - stripHeight));
    LayoutStatusStrip();

    // Only heights are settled here. The positions and widths across the window follow from the
    // splitter replay below.
    panSplitter->setGeometry(panSplitter->x(), 0, kSplitterWidth, clientHeight - stripHeight);
    panLeft->setGeometry(0, 0, panLeft->width(), panBig->height());
    panRight->setGeometry(panRight->x(), 0, panRight->width(), panBig->height());

    // A window that has become narrower may leave the splitter outside its limits. The replay
    // pulls it back and refits both panels to the new width.
    panSplitter->setProperty("tag", 1);
    panSplitterMouseMove(0);
    panSplitterMouseUp(Qt::LeftButton);

    // Must follow the replay, which has just cut the left panel at the splitter even though the
    // splitter is hidden.
    if (panSplitter->isHidden()) panLeft->resize(clientWidth, panLeft->height());

    // The row is built from right to left, ending 2 pixels before the edge. With a width of 613,
    // buttons of 25 and sbSort at 35, the positions are 586, 561, 526, 501 and 476.
    int x = Panel5->width() - sbLast->width() - 2;
    for (QToolButton* b : {sbLast, sbNext, sbSort, sbPrev, sbFirst}) {
        if (b != sbLast) x -= b->width();
        b->move(x, 0);
    }

    // Tested only after the buttons are placed, because it depends on the new position of sbFirst.
    const bool tooNarrow = sbFirst->x() < sbHelp->x() + sbHelp->width() + 10;
    for (QToolButton* b : {sbFirst, sbPrev, sbSort, sbNext, sbLast})
        b->setVisible(!tooNarrow && sbSynonyms->isChecked());
}

void TfrmMain::LayoutStatusStrip() {
    const int clientWidth = centralWidget()->width();
    const int frame = pButtonPanel->frameWidth();
    const int inner = std::max(0, pButtonPanel->height() - 2 * frame);
    const int half = clientWidth / 2;
    mmo2EscText->setGeometry(frame, frame, half, inner);
    // Measured from the right edge, so the bar ends at the inside of the frame at any width.
    ProgressBar1->setGeometry(pButtonPanel->width() - frame - half, frame, half, inner);
}

void TfrmMain::panSplitterMouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    QPalette pal = panSplitter->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    panSplitter->setPalette(pal);
    // The tag carries the drag state between the three mouse handlers: set here, checked on each
    // move and cleared on release.
    panSplitter->setProperty("tag", 1);
    panSplitter->raise();
}

void TfrmMain::panSplitterMouseMove(int x) {
    if (panSplitter->property("tag").toInt() <= 0) return;
    const int clientWidth = centralWidget()->width();
    // x is relative to the splitter itself, so it is added to the present position. The lower
    // limit is applied last and wins in a very narrow window: a client width of 15 gives an upper
    // limit of 5, yet the splitter stands at 10. The panels keep their sizes until the release.
    int left = panSplitter->x() + x;
    left = std::min(left, clientWidth - kSplitterMargin);
    left = std::max(left, kSplitterMargin);
    panSplitter->move(left, panSplitter->y());
}

void TfrmMain::panSplitterMouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    QPalette pal = panSplitter->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    panSplitter->setPalette(pal);
    panSplitter->setProperty("tag", 0);
    const int clientWidth = centralWidget()->width();
    const int left = panSplitter->x();
    panLeft->resize(std::max(0, left - panLeft->x()), panLeft->height());
    // The right panel is moved before it is resized, because its width is computed from its new
    // position. With a client width of 613 and the splitter at 400, it starts at 404 and is 209
    // wide.
    panRight->move(left + panSplitter->width(), panRight->y());
    panRight->resize(std::max(0, clientWidth - panRight->x()), panRight->height());
}

void TfrmMain::SetDefaultItem(QAction* item) {
    // The menu is found through the item's parent, so an item created under another parent is left
    // alone.
    auto* menu = qobject_cast<QMenu*>(item->parent());
    if (!menu) return;
    // Every action of the menu is visited, so the previous default loses its bold font and its
    // property in the same pass.
    for (QAction* a : menu->actions()) {
        const bool isDefault = a == item;
        QFont f = a->font();
        f.setBold(isDefault);
        a->setFont(f);
        a->setProperty("default", isDefault);
    }
}
