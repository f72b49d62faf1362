#include "platform/qt/KeepFromMinimizing.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace platform {

namespace {

class MinimizeGuard : public QObject {
  public:
    explicit MinimizeGuard(QWidget* window) : QObject(window), FWindow(window) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWindow && event->type() == QEvent::WindowStateChange &&
            FWindow->isMinimized() && !FPending) {
            // Restored from the event loop: the window manager is still in the
            // middle of minimizing while it tells us.
            FPending = true;
            QTimer::singleShot(0, this, [this] {
                FPending = false;
                Restore();
            });
        }
        return false;
    }

  private:
    void Restore() {
        if (!FWindow || !FWindow->isVisible() || !FWindow->isMinimized()) return;
        std::vector<QPointer<QWidget>> chain;
        for (QWidget* w = FWindow; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            chain.emplace_back(w);
        // The owners first, so that the window comes back on top of them.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            QWidget* w = *it;
            if (w && w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        }
        if (!FWindow) return;
        FWindow->raise();
        FWindow->activateWindow();
    }

    QPointer<QWidget> FWindow;
    bool FPending = false;
};

}  // namespace

void KeepFromMinimizing(QWidget* window) {
    if (window) new MinimizeGuard(window);
}

}  // namespace platform
