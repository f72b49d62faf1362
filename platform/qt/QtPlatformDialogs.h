// The Qt side of platform/Dialogs.h: message boxes over the active modal dialog
// (or the active window), QApplication::beep and the application's override
// cursor. Both programs install one at start; tests install scripted answerers.
#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace platform {

// The window a message box belongs over: the active modal dialog, else the
// active window.
QWidget* DialogParent();

class QtPlatformDialogs : public Dialogs {
  public:
    MsgResult MessageBox(const std::string& caption, const std::string& text, MsgButtons buttons,
                         MsgIcon icon) override;
    void Beep() override;
    void SetScreenCursor(CursorShape shape) override;

  protected:
    bool FHourglass = false;
};

}  // namespace platform
