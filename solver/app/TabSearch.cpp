/*
 * Runs a search on the GUI thread and still lets the window paint and Escape work. Begin marks the
 * run and clears the stop flag; Run, which relies on that, then hands a sink to the executor and
 * puts everything back at rest. The scan drives the rest through its calls of AbortRequested: now
 * and then one shows the gathered lines and lets Qt handle waiting events. Those pass the filter,
 * where Escape sets the flag that AbortRequested returns.
 */
#include "solver/app/TabSearch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/qt/AnsiText.h"
#include "shared/CommonUnit.h"
#include "solver/app/DemoMode.h"
#include "solver/app/MainUnitParts.h"
#include "solver/engine/SearchTexts.h"

using mainunit::kPollIntervalMs;

// --- The search run's event filter ---------------------------------------------

SearchRunFilter::SearchRunFilter(bool& abort) : FAbort(abort) { qApp->installEventFilter(this); }

SearchRunFilter::~SearchRunFilter() {
    qApp->removeEventFilter(this);
    // Posted in order of arrival, so a press still comes before its release. The event queue owns
    // a posted event, hence the release(); an event whose receiver has been destroyed meanwhile is
    // deleted with FHeld.
    for (auto& held : FHeld)
        if (held.receiver) QCoreApplication::postEvent(held.receiver, held.event.release());
}

// True ends the delivery of the event, false lets it go on to its receiver. Mouse moves are not
// listed, so they pass.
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
            // Qt keeps ownership of the original event, which need not outlive this call, so a
            // copy is held.
            FHeld.push_back({QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone())});
            return true;
        default:
            return false;
    }
}

// The result memo of the chosen tab as the scan's sink. Lines are kept here and
// shown at every poll and at the end: a memo edit per word would cost more than the
// scan itself.
class TabSearch::MemoSink : public engine::SearchSink {
  public:
    MemoSink(TabSearch& run, QPlainTextEdit* memo, Display display)
        : FRun(run), FMemo(memo), FEveryStep(display == Display::EveryStep) {
        FPollClock.start();
        FRunClock.start();
    }

    // The memo is emptied at once, which leaves nothing for Flush to show.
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
    // A row past the end fills the gap with empty lines: with two lines held, row 4 makes five,
    // and rows 2 and 3 are empty.
    void SetLine(int row, const std::string& line) override {
        if (row < 0) return;
        if (static_cast<size_t>(row) >= FLines.size()) FLines.resize(static_cast<size_t>(row) + 1);
        FLines[static_cast<size_t>(row)] = line;
        FDirty = true;
    }
    void SetProgress(int position) override {
        // With LastingOnly, reports in the first poll interval are dropped, so a short run never
        // moves the bar.
        if (!FEveryStep && FRunClock.elapsed() < kPollIntervalMs) return;
        if (FRun.FView.Progress->value() != position) FRun.FView.Progress->setValue(position);
    }
    bool AbortRequested() override {
        if (FRun.FAbort) return true;
        // A clock read per record would cost more than the record.
        if (++FCalls < 2048) return false;
        FCalls = 0;
        // The count is already back at zero, so the clock is next read 2048 calls later.
        if (FPollClock.elapsed() < kPollIntervalMs) return false;
        if (!FEveryStep && !FHintShown) {
            // The run lasts: the user learns how to stop it.
            FRun.FView.Status->setPlainText(
                AnsiToQString(engine::EscapeHint(shared::GetMainLanguage())));
            FHintShown = true;
        }
        Flush();
        // Escape can only be noticed here, while events are handled. The time limit keeps a busy
        // queue from holding up the scan.
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollIntervalMs / 2);
        // Restarted after the events, so that the time they took does not count towards the next
        // interval.
        FPollClock.restart();
        return FRun.FAbort;
    }
    bool HasMemo() const override { return FMemo != nullptr; }
    void ShowInternalError(const std::string& text) override {
        platform::CurrentDialogs().MessageBox(FRun.FView.ErrorCaption().toStdString(),
                                              platform::AnsiToUtf8(text), platform::MsgButtons::Ok,
                                              platform::MsgIcon::Error);
    }

    void Flush() {
        if (!FDirty || !FMemo) return;
        FDirty = false;
        std::string all;
        for (size_t i = 0; i < FLines.size(); ++i) {
            // The separator goes before each line but the first, so the memo gets no empty last
            // line.
            if (i) all += '\n';
            all += FLines[i];
        }
        FMemo->setPlainText(AnsiToQString(all));
    }

  private:
    TabSearch& FRun;
    QPlainTextEdit* FMemo;
    bool FEveryStep;
    bool FHintShown = false;
    std::vector<std::string> FLines;
    bool FDirty = false;
    int FCalls = 0;
    QElapsedTimer FPollClock;
    QElapsedTimer FRunClock;
};

bool TabSearch::Begin() {
    if (FRunning) return false;
    FRunning = true;
    FAbort = false;
    platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Hourglass);
    return true;
}

engine::SearchOutcome TabSearch::Run(bool beep, QPlainTextEdit* memo, engine::WordLinkList& links,
                                     const engine::SearchOptions& options, const Executor& execute,
                                     Display display) {
    platform::Dialogs& dialogs = platform::CurrentDialogs();
    engine::SearchOutcome outcome;
    std::string failure;
    {
        // The sink is declared before the filter and so outlives it.
        MemoSink sink(*this, memo, display);
        SearchRunFilter filter(FAbort);
        try {
            outcome = execute(options, links, sink);
        } catch (const std::exception& error) {
            // The text is copied because the exception ends with this block; outcome keeps its
            // initial value.
            failure = error.what();
        }
        // Shows the lines added since the last poll, also after a failure or a stop.
        sink.Flush();
        if (display == Display::EveryStep) {
            // Shown before the pause, which lets the eye catch the end of the run.
            if (memo) memo->repaint();
            FView.Progress->repaint();
            platform::Sleep(200);
        }
        if (FView.RestoreCursor) FView.RestoreCursor();
        FView.Status->clear();
        if (beep && !DemoModeOn()) dialogs.Beep();
        FView.Progress->setValue(FView.Progress->minimum());
        dialogs.SetScreenCursor(platform::CursorShape::Default);
        // Held mouse input is delivered when the filter goes.
    }
    // Cleared before the failure is shown, and after the filter has gone, so ShowFailure gets its
    // keys and Begin would succeed again.
    FRunning = false;
    if (!failure.empty() && FView.ShowFailure) FView.ShowFailure(failure);
    return outcome;
}
