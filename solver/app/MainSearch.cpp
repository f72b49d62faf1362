#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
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

// --- The search run's event filter ---------------------------------------------

SearchRunFilter::SearchRunFilter(bool& abort) : FAbort(abort) { qApp->installEventFilter(this); }

SearchRunFilter::~SearchRunFilter() {
    qApp->removeEventFilter(this);
    for (auto& held : FHeld)
        if (held.receiver) QCoreApplication::postEvent(held.receiver, held.event.release());
}

bool SearchRunFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) FAbort = true;
            return true;
        case QEvent::ShortcutOverride:
            // Accepted, so that no menu shortcut fires; the key press that follows is
            // swallowed above.
            event->accept();
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            FHeld.push_back({QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone())});
            return true;
        default:
            return false;
    }
}

// The result memo of the chosen tab as the scan's sink. Lines are kept here and
// shown at every poll and at the end: a memo edit per word would cost more than the
// scan itself.
class TfrmMain::MemoSink : public engine::SearchSink {
  public:
    MemoSink(TfrmMain& form, QPlainTextEdit* memo, RunDisplay display)
        : FForm(form), FMemo(memo), FEveryStep(display == RunDisplay::EveryStep) {
        FPollClock.start();
        FRunClock.start();
    }

    void ClearLines() override {
        FLines.clear();
        FDirty = false;
        if (FMemo) {
            FMemo->clear();
            if (FEveryStep) FMemo->repaint();
        }
    }
    void AddLine(const std::string& line) override {
        FLines.push_back(line);
        FDirty = true;
    }
    std::string Line(int row) const override {
        if (row < 0 || static_cast<size_t>(row) >= FLines.size()) return {};
        return FLines[static_cast<size_t>(row)];
    }
    void SetLine(int row, const std::string& line) override {
        if (row < 0) return;
        if (static_cast<size_t>(row) >= FLines.size()) FLines.resize(static_cast<size_t>(row) + 1);
        FLines[static_cast<size_t>(row)] = line;
        FDirty = true;
    }
    void SetProgress(int position) override {
        if (!FEveryStep && FRunClock.elapsed() < kPollIntervalMs) return;
        if (FForm.ProgressBar1->value() != position) FForm.ProgressBar1->setValue(position);
    }
    bool AbortRequested() override {
        if (FForm.FAbortSearch) return true;
        // A clock read per record would cost more than the record.
        if (++FCalls < 2048) return false;
        FCalls = 0;
        if (FPollClock.elapsed() < kPollIntervalMs) return false;
        if (!FEveryStep && !FHintShown) {
            // The run lasts: the user learns how to stop it.
            FForm.mmo2EscText->setPlainText(
                AnsiToQString(engine::EscapeHint(shared::GetMainLanguage())));
            FHintShown = true;
        }
        Flush();
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollIntervalMs / 2);
        FPollClock.restart();
        return FForm.FAbortSearch;
    }
    bool HasMemo() const override { return FMemo != nullptr; }
    void ShowInternalError(const std::string& text) override {
        platform::CurrentDialogs().MessageBox(FForm.FProductTitle.toStdString(),
                                              platform::AnsiToUtf8(text), platform::MsgButtons::Ok,
                                              platform::MsgIcon::Error);
    }

    void Flush() {
        if (!FDirty || !FMemo) return;
        FDirty = false;
        std::string all;
        for (size_t i = 0; i < FLines.size(); ++i) {
            if (i) all += '\n';
            all += FLines[i];
        }
        FMemo->setPlainText(AnsiToQString(all));
    }

  private:
    TfrmMain& FForm;
    QPlainTextEdit* FMemo;
    bool FEveryStep;
    bool FHintShown = false;
    std::vector<std::string> FLines;
    bool FDirty = false;
    int FCalls = 0;
    QElapsedTimer FPollClock;
    QElapsedTimer FRunClock;
};

void TfrmMain::TopButtonClick() { TopButtonClickFrom(sender()); }

void TfrmMain::TopButtonClickFrom(QObject* sender) {
    auto* button = qobject_cast<QPushButton*>(sender);
    if (!button) return;
    FSynonymPager->ForgetGroup();
    RenderSynonyms(false);
    if (AnagramMode) {
        RunAnagramSearch(true);
        return;
    }
    QWidget* panel = button->parentWidget();
    if (!panel) return;
    QLineEdit* edit = panel->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    auto* row = panel->findChild<TLetInputScrollBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!edit || !row) return;
    engine::LetterSets sets{};
    const std::string mask = AdvancedMode ? row->GetMask(sets) : QStringToAnsi(edit->text());
    RunSearch(true, mask, sets);
}

// --- The search -----------------------------------------------------------------------

void TfrmMain::RunSearch(bool beep, const std::string& mask, const engine::LetterSets& sets) {
    // One run at a time: keys are swallowed during a run, but the timer's
    // demonstration step and nested handlers must not start a second one.
    if (FSearching) return;
    FSearching = true;
    FAbortSearch = false;
    platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Hourglass);
    mmo2EscText->setPlainText(AnsiToQString(engine::EscapeHint(shared::GetMainLanguage())));

    const engine::PreparedSearch prepared = engine::PrepareSearch(mask, sets, AdvancedMode);

    const TabControls active = FindTabControls(ActiveSheet());
    if (!AdvancedMode) {
        SearchMask = prepared.mask;
        SearchSets = {};
    } else if (active.Row) {
        SearchMask = prepared.mask;
        SearchSets = prepared.sets;
        active.Row->SetMask(CellMask, CellSets);
    }

    setCursor(Qt::WaitCursor);
    const int tab = OpenResultTab(AnsiToQString(prepared.mask));
    FAnagrams.ForgetQuestion(tab);

    const TabControls target = FindTabControls(TabSheets[static_cast<size_t>(tab)]);
    TopPanelResize();
    if (target.Button) target.Button->update();
    if (target.Edit) {
        target.Edit->setText(AnsiToQString(prepared.mask));
        target.Edit->setFocus();
    }
    if (target.Row) {
        target.Row->SetMask(SearchMask, SearchSets);
        CellMask = target.Row->GetMask(CellSets);
        target.Row->Repaint();
    }

    RunInTab(beep, tab,
             [&](const engine::SearchOptions& options, engine::WordLinkList& links,
                 engine::SearchSink& sink) {
                 return engine::ExecuteSearch(*FDictionary, prepared, options, links, sink);
             });
}

void TfrmMain::RunAnagramSearch(bool beep) {
    if (FSearching) return;
    const std::optional<AnagramPanel::Search> search =
        FAnagrams.Read(PageControl1->currentIndex(), FDictionary->Letters());
    if (!search) return;
    FSearching = true;
    FAbortSearch = false;
    platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Hourglass);

    setCursor(Qt::WaitCursor);
    const int tab = OpenResultTab(search->Caption);
    FAnagrams.Remember(tab, search->Asked);
    FAnagrams.ShowQuestion(tab);
    if (const TabControls target = FindTabControls(TabSheets[static_cast<size_t>(tab)]);
        target.Edit)
        target.Edit->setFocus();
    TopPanelResize();

    const engine::SearchOutcome outcome = RunInTab(
        beep, tab,
        [&](const engine::SearchOptions& options, engine::WordLinkList& links,
            engine::SearchSink& sink) {
            return engine::ExecuteAnagramSearch(AnagramIndex(), search->Query, options, links,
                                                sink);
        },
        RunDisplay::LastingOnly);
    mmo2EscText->setPlainText(FAnagrams.CountText(outcome, search->Query.kind));
}

int TfrmMain::OpenResultTab(const QString& caption) {
    engine::ResultTabs ring;
    ring.TabsInUse = TabsInUse;
    ring.CurrentTab = CurrentTab;
    const engine::ResultTabs::Choice choice = ring.ChooseTab(PageControl1->tabText(0).isEmpty());
    TabsInUse = ring.TabsInUse;
    CurrentTab = ring.CurrentTab;
    // An input line hidden with its page hands the focus on to the next control
    // (the synonyms memo) until the new page's line takes it: the memo would be
    // painted twice for nothing, and a run into a tab costs that paint.
    if (QWidget* focus = QApplication::focusWidget(); focus && PageControl1->isAncestorOf(focus))
        focus->clearFocus();
    FChangingPage = true;
    if (choice.opened) PageControl1->setTabVisible(choice.tab, true);
    SetTabCaption(choice.tab, caption);
    PageControl1->setCurrentIndex(choice.tab);
    FChangingPage = false;
    TabWordLinks[static_cast<size_t>(choice.tab)].Clear();
    return choice.tab;
}

engine::SearchOutcome TfrmMain::RunInTab(bool beep, int tab, const SearchExecutor& execute,
                                         RunDisplay display) {
    QPlainTextEdit* memo = FindTabMemo(TabSheets[static_cast<size_t>(tab)]);
    std::array<int, 256> advance{};
    {
        const QFontMetrics fm(FResultFont);
        for (int c = 0; c < 256; ++c)
            advance[static_cast<size_t>(c)] = fm.horizontalAdvance(QString(QChar(
                static_cast<char16_t>(platform::AnsiToCodePoint(static_cast<unsigned char>(c))))));
        // A TAB is measured as the blank it starts with; the memo's tab stops
        // align the columns after the padding.
        advance['\t'] = advance[' '];
    }
    const int language = shared::GetMainLanguage();
    engine::SearchOptions options;
    options.wordLimit = WordLimit;
    options.synonymsOn = sbSynonyms->isChecked();
    options.layoutColumns = true;
    // The columns are fitted to the memo's whole width, frame and scroll bars
    // included, as the page sizes were designed against.
    options.memoWidth = memo ? memo->width() : 0;
    options.measure = [&advance](std::string_view text) {
        int width = 0;
        for (unsigned char c : text) width += advance[c];
        return width;
    };
    options.texts = {QStringToAnsi(TextMoreWords), QStringToAnsi(TextNoWords),
                     QStringToAnsi(TextAborted)};
    options.internalErrorText = engine::InternalErrorText(language);

    platform::Dialogs& dialogs = platform::CurrentDialogs();
    engine::SearchOutcome outcome;
    std::string failure;
    {
        MemoSink sink(*this, memo, display);
        SearchRunFilter filter(FAbortSearch);
        try {
            outcome = execute(options, TabWordLinks[static_cast<size_t>(tab)], sink);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        sink.Flush();
        if (display == RunDisplay::EveryStep) {
            // Shown before the pause, which lets the eye catch the end of the run.
            if (memo) memo->repaint();
            ProgressBar1->repaint();
            platform::Sleep(200);
        }
        unsetCursor();
        mmo2EscText->clear();
        if (beep && !DemoModeOn()) dialogs.Beep();
        ProgressBar1->setValue(ProgressBar1->minimum());
        dialogs.SetScreenCursor(platform::CursorShape::Default);
        // Held mouse input is delivered when the filter goes.
    }
    FSearching = false;
    if (!failure.empty()) ShowLoadError(failure);
    return outcome;
}
