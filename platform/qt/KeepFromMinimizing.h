// Windows that must never be lost by minimizing them.
//
// The wizard's pages and the solver's small windows have no minimize button of
// their own: they are dialogs, transient for the window they belong to, with no
// minimize hint. Most window managers honour that; openbox does not (it gives
// every dialog an iconify button and iconifies the dialog together with its
// owner), and a desktop without a taskbar offers no way back. So a guarded
// window that is minimized anyway is restored at once, and the windows it
// belongs to with it.
#pragma once

class QWidget;

namespace platform {

// Guards a top-level window for its lifetime: whenever it becomes minimized
// while shown, it and every owner above it (the top-level windows of its
// parents) are restored, and it is raised and activated again.
void KeepFromMinimizing(QWidget* window);

}  // namespace platform
