// The Qt side of platform/Dialogs.h: message boxes over the active modal dialog
// (or the active window), QApplication::beep and the application's override
// cursor. Both programs install one at start; tests install scripted answerers.
#pragma once

#include <QString>
#include <string>

#include "platform/Dialogs.h"

class QWidget;

namespace platform {

// The window a message box belongs over: the active modal dialog, else the
// active window.
QWidget* DialogParent();

// A message's text as a message box shows it: the line breaking of the text
// would part a path after its drive ("D:" at the end of one line,
// "\UnInst.exe" at the start of the next), so a word joiner holds each drive to
// the rest of its path.
QString MessageBoxText(const std::string& utf8);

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
