// The window state a started program was asked to open with (WinExec's show
// state), given to its window once that window appears.
//
// A Linux program takes no window state from its starter. On X11 every client
// may ask the window manager to change another window's state (the EWMH
// _NET_WM_STATE request), so the state is applied from outside: the started
// program's top-level windows are found by their _NET_WM_PID, polled for a
// while after the start, and a maximized start becomes a request to maximize
// them. Without a window manager the window is given the screen's size instead.
// Elsewhere (Wayland, offscreen) nothing can be done and nothing happens.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Process.h"

namespace platform {

// What applying a state needs of the display.
class WindowSystem {
  public:
    virtual ~WindowSystem() = default;
    // The top-level windows that the process pid has on the screen.
    virtual std::vector<uint32_t> WindowsOfProcess(int pid) = 0;
    virtual void Maximize(uint32_t window) = 0;
};

// The X11 display the application runs on; nullptr on any other platform.
std::unique_ptr<WindowSystem> X11WindowSystem();

// Applies the states of started programs: Request starts watching for the
// program's windows (only a maximized start needs anything), Poll looks once.
// A program whose window has not appeared within kWaitMs (by the platform
// clock) is given up.
class ProgramWindowStates : public QObject {
  public:
    static constexpr unsigned kPollMs = 100;
    static constexpr unsigned kWaitMs = 30000;

    explicit ProgramWindowStates(std::unique_ptr<WindowSystem> windows, QObject* parent = nullptr);

    void Request(int pid, ShowWindow show);
    void Poll();
    // Programs still watched for.
    size_t Pending() const { return FPending.size(); }

  private:
    struct Watch {
        int pid;
        uint64_t deadline;
    };
    std::unique_ptr<WindowSystem> FWindows;
    std::vector<Watch> FPending;
    QTimer FTimer;
};

// Installs the started-program handler of platform/Process.h for this
// application (on X11 only); the states are applied from its event loop.
void InstallProgramWindowStates();

}  // namespace platform
