// Message boxes, beeps and the screen cursor, behind one interface.
//
// The solver sets it at start to the Qt implementation; tests install a scripted
// answerer. Texts are UTF-8.
#pragma once

#include <string>

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
enum class CursorShape { Default, Hourglass };

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual MsgResult MessageBox(const std::string& caption, const std::string& text,
                                 MsgButtons buttons, MsgIcon icon) = 0;
    // MessageBeep(0): the default system sound.
    virtual void Beep() = 0;
    // Screen.Cursor: the application-wide cursor.
    virtual void SetScreenCursor(CursorShape shape) = 0;
};

// The dialogs in use. Without an installed implementation a message box answers
// with its first button (Ok, or Yes) after printing the text on standard error,
// beeps write BEL to standard error, and the cursor is ignored: what a program
// without a window should do.
Dialogs& CurrentDialogs();
void SetDialogs(Dialogs* dialogs);

}  // namespace platform
