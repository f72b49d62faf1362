#include "solver/app/DemoMode.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "platform/Clock.h"
#include "platform/Text.h"

namespace {

bool gDemoMode = false;
bool gDemoIdle = false;
bool gInStep = false;
std::mt19937 gRandom;

constexpr unsigned kPauseMs = 2000;
// The pause looks at the event queue this often.
constexpr unsigned kPaintSliceMs = 20;

// Notices the first input of the user that wants an answer: a key, a click, the
// wheel. Moving the mouse alone is no such input.
class InputWatch : public QObject {
  public:
    InputWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool Seen() const { return FSeen; }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                FSeen = true;
                break;
            default:
                break;
        }
        return false;
    }

  private:
    bool FSeen = false;
};

// A modal window (print, font, about, quick start, a message) or an open menu
// belongs to the user: the demonstration waits until it is closed.
bool UserWindowOpen() {
    return QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

}  // namespace

void InitDemoMode(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return;
    if (platform::AnsiUpperCase(platform::Utf8ToAnsi(arguments.front())) != "DEMO") return;
    gDemoMode = true;
    SeedDemoRandom(static_cast<unsigned>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

bool DemoModeOn() { return gDemoMode; }
void SetDemoMode(bool on) { gDemoMode = on; }

bool DemoIdle() { return gDemoIdle; }
void DemoIdleHandler() { gDemoIdle = true; }

void SeedDemoRandom(unsigned seed) { gRandom.seed(seed); }

void DemoPause(unsigned milliseconds) {
    platform::Clock& clock = platform::CurrentClock();
    const uint64_t end = clock.TickCount() + milliseconds;
    // The user takes over at once: input is handled as it arrives, never held back
    // (input held back is fetched only when the next event of the display comes,
    // which may be many seconds later), and the first key or click ends the pause.
    const InputWatch input;
    for (uint64_t now = clock.TickCount(); now < end; now = clock.TickCount()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (input.Seen()) break;
        clock.Sleep(static_cast<uint32_t>(std::min<uint64_t>(kPaintSliceMs, end - now)));
    }
}

void DemoStep(const DemoTarget& target) {
    // The pause and a running search let timer events through; a step never starts
    // inside another step or inside a search (whose line it would overwrite).
    if (!gDemoMode || !gDemoIdle || gInStep || target.busy() || UserWindowOpen()) return;
    gInStep = true;
    gDemoIdle = false;

    if (target.canType()) {
        target.type(std::string());
        const size_t alphabetSize = std::strlen(DemoAlphabet);
        std::uniform_int_distribution<int> count(0, 7);
        std::uniform_int_distribution<size_t> place(0, alphabetSize - 1);
        const int n = 2 + count(gRandom);
        std::string mask;
        for (int i = 0; i < n; ++i) {
            mask.push_back(DemoAlphabet[place(gRandom)]);
            // The whole text anew each time, so the line shows the mask growing.
            target.type(mask);
        }
        target.search();

        if (target.synonymsOn()) {
            if (const std::optional<int32_t> link = target.firstMarkedWord())
                target.showSynonyms(*link);
        }
        DemoPause(kPauseMs);
    }
    gInStep = false;
}
