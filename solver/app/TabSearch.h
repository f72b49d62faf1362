// A search run into one result tab, synchronously on the GUI thread.
//
// While it runs, an application-wide filter (SearchRunFilter) keeps the event
// queue moving every ~20 ms: key presses are swallowed (Escape asks the scan to
// stop), mouse input and close requests are held back and delivered after the
// run, paint and resize go through. The scan pushes its lines into the tab's
// results memo through a sink that shows them at every poll and at the end.
//
// Why a class of its own: the run owns whether a search is running and whether
// it was asked to stop, and shows itself in the status strip and the progress bar
// it is handed (View). What the window must do at the end (the cursor back, a
// failure shown) reaches it through the View's callables, so the run calls
// nothing of the window; the window decides what is searched and where
// (TfrmMain::RunSearch, RunAnagramSearch in MainSearch.cpp).
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "solver/engine/SearchRun.h"
#include "solver/engine/WordLinks.h"

class QPlainTextEdit;
class QProgressBar;

// The event filter of a running search, installed application-wide for the run's
// lifetime: key presses are swallowed (Escape sets abort), mouse input is held
// back and re-posted when the filter goes, so no click is lost and none acts in the
// middle of a scan; everything else (paint, resize, timers) goes through.
class SearchRunFilter : public QObject {
  public:
    explicit SearchRunFilter(bool& abort);
    ~SearchRunFilter() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    int HeldCount() const { return static_cast<int>(FHeld.size()); }

  private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    bool& FAbort;
    std::vector<Held> FHeld;
};

class TabSearch {
  public:
    // What a run shows itself in, and what it hands back to the window.
    struct View {
        QProgressBar* Progress = nullptr;
        // The status strip: the escape hint while the run lasts.
        QPlainTextEdit* Status = nullptr;
        // The caption of the message box that shows an internal error.
        std::function<QString()> ErrorCaption;
        // The run is over: the window's own cursor goes back.
        std::function<void()> RestoreCursor;
        // The run failed with text (a dictionary that cannot be read).
        std::function<void(const std::string&)> ShowFailure;
    };
    //   EveryStep    the caller shows the escape hint, the emptied memo is painted,
    //                the bar follows every report of progress, and the results are
    //                painted before a pause of 200 ms (the mask search, as designed)
    //   LastingOnly  the hint and the bar appear once the run has lasted a poll
    //                interval, and the results are painted by the event loop right
    //                after the run, without a pause: an anagram search is over in
    //                well under a millisecond, and painting the bar full, or the
    //                window twice, costs more than that
    enum class Display { EveryStep, LastingOnly };
    using Executor = std::function<engine::SearchOutcome(
        const engine::SearchOptions&, engine::WordLinkList&, engine::SearchSink&)>;

    void Attach(View view) { FView = std::move(view); }
    bool Running() const { return FRunning; }
    // Starts a run: false while one runs (keys are swallowed during a run, but the
    // timer's demonstration step and nested handlers must not start a second one);
    // else the run is marked, the stop request cleared and the hourglass shown.
    bool Begin();
    // The run into memo and links: the search executed with Escape watched, then
    // the pause, the cursors, the beep and the progress bar back at rest; the run
    // ends here, and a failure is shown.
    engine::SearchOutcome Run(bool beep, QPlainTextEdit* memo, engine::WordLinkList& links,
                              const engine::SearchOptions& options, const Executor& execute,
                              Display display);

  private:
    class MemoSink;
    View FView;
    bool FRunning = false;
    bool FAbort = false;
};
