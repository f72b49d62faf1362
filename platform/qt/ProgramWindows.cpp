/*
 * Maximizes the windows of a started program from outside, over the X connection that Qt already
 * holds. The installed handler passes each start to the application's event loop, where Request
 * notes a deadline and a timer calls Poll until the program has windows or its time is up. Poll
 * works through the WindowSystem interface; the X11 implementation finds windows by process id and
 * asks the window manager to maximize them, or sizes them itself when none runs. Where there is no
 * X11 display, no handler is installed.
 */
#include "platform/qt/ProgramWindows.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/Clock.h"

#if defined(ZEMBLE_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

#if defined(ZEMBLE_HAVE_XCB)

// The application's own connection to the X server (Qt's).
class XcbWindowSystem : public WindowSystem {
  public:
    XcbWindowSystem(xcb_connection_t* connection, xcb_window_t root, uint16_t width,
                    uint16_t height)
        : FConnection(connection), FRoot(root), FWidth(width), FHeight(height) {
        // Each lookup waits for a reply from the server, so the atoms are fetched once and kept.
        FClientList = Atom("_NET_CLIENT_LIST");
        FPid = Atom("_NET_WM_PID");
        FState = Atom("_NET_WM_STATE");
        FMaxVert = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
        FMaxHorz = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        FWmCheck = Atom("_NET_SUPPORTING_WM_CHECK");
    }

    std::vector<uint32_t> WindowsOfProcess(int pid) override {
        std::vector<uint32_t> found;
        for (uint32_t window : TopLevelWindows()) {
            // A window that carries no process id gives an empty list and is passed over.
            const std::vector<uint32_t> owner = Cardinals(window, FPid);
            if (!owner.empty() && owner.front() == static_cast<uint32_t>(pid))
                found.push_back(window);
        }
        return found;
    }

    void Maximize(uint32_t window) override {
        if (WindowManagerRuns()) {
            // _NET_WM_STATE_ADD (1) of both maximized states, from an application (1).
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = FState;
            message.data.data32[0] = 1;
            message.data.data32[1] = FMaxVert;
            message.data.data32[2] = FMaxHorz;
            message.data.data32[3] = 1;
            // The event goes to the root window with the substructure masks because a window
            // manager listens there; message.window says which window is meant.
            xcb_send_event(
                FConnection, 0, FRoot,
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char*>(&message));
        } else {
            // The values must stand in the order of the mask bits: x, y, width, height. With no
            // window manager to redirect the request, the server applies it directly.
            const uint32_t geometry[] = {0, 0, FWidth, FHeight};
            xcb_configure_window(FConnection, window,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                     XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                 geometry);
        }
        // Requests wait in xcb's output buffer until it is flushed, and nothing here waits for a
        // reply that would flush it.
        xcb_flush(FConnection);
    }

  private:
    xcb_atom_t Atom(const char* name) {
        // The 0 (only_if_exists) lets the server create a name it does not know yet, so
        // XCB_ATOM_NONE is what remains when no reply came.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            FConnection,
            xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(std::string(name).size()), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // A property of 32-bit items (CARDINAL or WINDOW); empty when it is missing.
    std::vector<uint32_t> Cardinals(xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type = XCB_ATOM_CARDINAL) {
        std::vector<uint32_t> values;
        // The limit of 4096 counts 32-bit units, so at most 4096 items are read. A missing
        // property comes back with format 0 and one of another type without data, so both end as
        // an empty list.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            FConnection, xcb_get_property(FConnection, 0, window, property, type, 0, 4096),
            nullptr);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            // The length is in bytes: 12 bytes are 3 items.
            const int count = xcb_get_property_value_length(reply) / 4;
            values.assign(data, data + std::max(0, count));
        }
        // The reply is the caller's to free, and free accepts the null of a failed request.
        std::free(reply);
        return values;
    }

    bool WindowManagerRuns() { return !Cardinals(FRoot, FWmCheck, XCB_ATOM_WINDOW).empty(); }

    // The windows a window manager manages; without one, the mapped children of
    // the root.
    std::vector<uint32_t> TopLevelWindows() {
        std::vector<uint32_t> windows = Cardinals(FRoot, FClientList, XCB_ATOM_WINDOW);
        // An empty list from a running window manager is a real answer. The root's children are
        // searched only without one, since otherwise they may be its frames and not the programs'
        // own windows.
        if (!windows.empty() || WindowManagerRuns()) return windows;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, FRoot), nullptr);
        if (!tree) return windows;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        for (int i = 0; i < count; ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                FConnection, xcb_get_window_attributes(FConnection, children[i]), nullptr);
            // Override-redirect windows, such as menus and tooltips, ask to be left unmanaged and
            // so are not counted.
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                !attributes->override_redirect)
                windows.push_back(children[i]);
            std::free(attributes);
        }
        std::free(tree);
        return windows;
    }

    // Borrowed from Qt and not closed here, so this object must not be used once the application
    // is gone.
    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    uint16_t FWidth, FHeight;
    xcb_atom_t FClientList = XCB_ATOM_NONE, FPid = XCB_ATOM_NONE, FState = XCB_ATOM_NONE;
    xcb_atom_t FMaxVert = XCB_ATOM_NONE, FMaxHorz = XCB_ATOM_NONE, FWmCheck = XCB_ATOM_NONE;
};

#endif

}  // namespace

std::unique_ptr<WindowSystem> X11WindowSystem() {
#if defined(ZEMBLE_HAVE_XCB)
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    // The application's screen: the default one of the connection.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return nullptr;
    return std::make_unique<XcbWindowSystem>(connection, screen->root, screen->width_in_pixels,
                                             screen->height_in_pixels);
#else
    return nullptr;
#endif
}

ProgramWindowStates::ProgramWindowStates(std::unique_ptr<WindowSystem> windows, QObject* parent)
    : QObject(parent), FWindows(std::move(windows)) {
    FTimer.setInterval(static_cast<int>(kPollMs));
    connect(&FTimer, &QTimer::timeout, this, &ProgramWindowStates::Poll);
}

void ProgramWindowStates::Request(int pid, ShowWindow show) {
    if (!FWindows || pid <= 0 || show != ShowWindow::Maximized) return;
    // A request at tick 1000 gets the deadline 31000.
    FPending.push_back({pid, CurrentClock().TickCount() + kWaitMs});
    // Starting a running QTimer would begin its interval again, so starts in quick succession
    // could keep putting off the poll.
    if (!FTimer.isActive()) FTimer.start();
}

void ProgramWindowStates::Poll() {
    const uint64_t now = CurrentClock().TickCount();
    // The predicate does the work as well as the choosing: it maximizes what it finds and then
    // drops the watch. The windows are looked up before the deadline counts, so one found on the
    // last poll is still maximized.
    std::erase_if(FPending, [this, now](const Watch& watch) {
        const std::vector<uint32_t> windows = FWindows->WindowsOfProcess(watch.pid);
        for (uint32_t window : windows) FWindows->Maximize(window);
        return !windows.empty() || now >= watch.deadline;
    });
    if (FPending.empty()) FTimer.stop();
}

void InstallProgramWindowStates() {
    std::unique_ptr<WindowSystem> windows = X11WindowSystem();
    if (!windows) return;
    // The application is the parent and deletes this with its other children.
    auto* states = new ProgramWindowStates(std::move(windows), qGuiApp);
    QObject* app = qGuiApp;
    // With app as context, a call from another thread is queued; pid and show are captured by
    // value because the queued call runs after the handler has returned.
    SetStartedProgramHandler([states, app](int pid, ShowWindow show) {
        // Programs may be started from any thread; the watch lives in the event loop.
        QMetaObject::invokeMethod(app, [states, pid, show] { states->Request(pid, show); });
    });
    // QObject emits destroyed before it deletes its children, so the handler is removed while
    // states still exists.
    QObject::connect(app, &QObject::destroyed, [] { SetStartedProgramHandler(nullptr); });
}

}  // namespace platform
