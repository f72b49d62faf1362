/*
 * Carries a question from the window into a result tab and runs it. A click on a search button
 * reads either the anagram panel or the mask beside the button. RunSearch and RunAnagramSearch
 * then claim FSearch, so that one run is under way at a time, let OpenResultTab choose and clear a
 * tab, and write the question into it. Both end in RunInTab, which gathers the options and hands
 * FSearch the executor they gave it. The tab must be chosen before the run, since its memo and its
 * link list take the results.
 */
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

// sender() is only valid inside a slot called by a signal, so it is read here and passed on.
void TfrmMain::TopButtonClick() { TopButtonClickFrom(sender()); }

void TfrmMain::TopButtonClickFrom(QObject* sender) {
    auto* button = qobject_cast<QPushButton*>(sender);
    if (!button) return;
    FSynonyms.ForgetGroup();
    if (AnagramMode) {
        RunAnagramSearch(true);
        return;
    }
    QWidget* panel = button->parentWidget();
    if (!panel) return;
    // The input is found through the button's own panel, so one handler serves the buttons of all
    // tabs. An empty name matches any name, and only direct children count: a line edit nested
    // deeper is not taken for the mask.
    QLineEdit* edit = panel->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    auto* row = panel->findChild<TLetInputScrollBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!edit || !row) return;
    engine::LetterSets sets{};
    // In advanced mode GetMask also fills sets; in simple mode they stay empty.
    const std::string mask = AdvancedMode ? row->GetMask(sets) : QStringToAnsi(edit->text());
    RunSearch(true, mask, sets);
}

// --- The search -----------------------------------------------------------------------

void TfrmMain::RunSearch(bool beep, const std::string& mask, const engine::LetterSets& sets) {
    // One run at a time: keys are swallowed during a run, but the timer's
    // demonstration step and nested handlers must not start a second one.
    if (!FSearch.Begin()) return;
    mmo2EscText->setPlainText(AnsiToQString(engine::EscapeHint(shared::GetMainLanguage())));

    const engine::PreparedSearch prepared = engine::PrepareSearch(mask, sets, AdvancedMode);

    // Looked up before OpenResultTab changes the page: this is the tab the question was asked
    // from.
    const TabControls active = FindTabControls(ActiveSheet());
    if (!AdvancedMode) {
        SearchMask = prepared.mask;
        SearchSets = {};
    } else if (active.Row) {
        SearchMask = prepared.mask;
        SearchSets = prepared.sets;
        // The row asked from gets CellMask back now, because CellMask is overwritten below with
        // the contents of the target row.
        active.Row->SetMask(CellMask, CellSets);
    }

    setCursor(Qt::WaitCursor);
    const int tab = OpenResultTab(AnsiToQString(prepared.mask));
    // The tab may still carry the question of an earlier anagram search.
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
        // Read back from the row after SetMask, so that CellMask and CellSets hold what the row
        // itself reports, not what was sent to it.
        CellMask = target.Row->GetMask(CellSets);
        target.Row->Repaint();
    }

    // The executor captures prepared by reference. That holds because RunInTab returns the outcome
    // only when the run is over.
    RunInTab(beep, tab,
             [&](const engine::SearchOptions& options, engine::WordLinkList& links,
                 engine::SearchSink& sink) {
                 return engine::ExecuteSearch(*FDictionary, prepared, options, links, sink);
             });
}

void TfrmMain::RunAnagramSearch(bool beep) {
    if (FSearch.Running()) return;
    const std::optional<AnagramPanel::Search> search =
        FAnagrams.Read(PageControl1->currentIndex(), FDictionary->Letters());
    // The question is read before the run is claimed: when Read gives nothing, Begin is not called
    // and no claim is left standing.
    if (!search || !FSearch.Begin()) return;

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
        TabSearch::Display::LastingOnly);
    // The count needs the outcome, so it is written after the run.
    mmo2EscText->setPlainText(FAnagrams.CountText(outcome, search->Query.kind));
}

// Works on a copy of TabsInUse and CurrentTab, which are stored back once ChooseTab has decided.
// An empty caption on the first tab is passed on as the sign that it is unused.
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
    // Showing and selecting a tab can make Qt emit currentChanged at once; the flag is up for just
    // that stretch.
    FChangingPage = true;
    if (choice.opened) PageControl1->setTabVisible(choice.tab, true);
    SetTabCaption(choice.tab, caption);
    PageControl1->setCurrentIndex(choice.tab);
    FChangingPage = false;
    // The links belong to the results the tab held before and must not be followed from the new
    // ones.
    TabWordLinks[static_cast<size_t>(choice.tab)].Clear();
    return choice.tab;
}

engine::SearchOutcome TfrmMain::RunInTab(bool beep, int tab, const TabSearch::Executor& execute,
                                         TabSearch::Display display) {
    QPlainTextEdit* memo = FindTabMemo(TabSheets[static_cast<size_t>(tab)]);
    // The width of each Windows-1252 character is measured once, so that a text is measured by
    // adding table entries. With 7 pixels for a and 8 for b, "ab" gives 15.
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
    // The lambda refers to the local table, so it must not be kept beyond this call. The loop
    // takes unsigned char because a signed byte 0xE6 would index -26 instead of 230.
    options.measure = [&advance](std::string_view text) {
        int width = 0;
        for (unsigned char c : text) width += advance[c];
        return width;
    };
    options.texts = {QStringToAnsi(TextMoreWords), QStringToAnsi(TextNoWords),
                     QStringToAnsi(TextAborted)};
    options.internalErrorText = engine::InternalErrorText(language);
    return FSearch.Run(beep, memo, TabWordLinks[static_cast<size_t>(tab)], options, execute,
                       display);
}
