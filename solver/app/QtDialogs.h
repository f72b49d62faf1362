// The Qt side of the dialog interface: message boxes, the beep and the screen
// cursor of platform/Dialogs.h, and the two common dialogs of the solver (font and
// printer choice), which platform/ does not know about.
//
// The program installs one QtDialogs at start (platform::SetDialogs and
// app::SetAppDialogs); tests install scripted answerers instead.
#pragma once

#include <QString>

#include "platform/qt/QtPlatformDialogs.h"
#include "solver/app/Settings.h"

class QPrinter;
class QWidget;

namespace app {

class AppDialogs {
  public:
    virtual ~AppDialogs() = default;
    // FontDialog1.Execute: shows the font dialog on font; true (font changed to the
    // choice) when the user confirms.
    virtual bool ExecuteFontDialog(QWidget* parent, FontSpec& font) = 0;
    // PrintDialog1.Execute: shows the print dialog on printer, which it sets to the
    // user's choice (a printer, or a PDF file); true when the user confirms.
    virtual bool ExecutePrintDialog(QWidget* parent, QPrinter& printer) = 0;
};

// The common dialogs in use. Without an installed implementation both dialogs
// answer "cancelled", which is what a program without a window should do.
AppDialogs& CurrentAppDialogs();
void SetAppDialogs(AppDialogs* dialogs);

// The platform's Qt message boxes, beep and cursor, and Qt's font and print
// dialogs.
class QtDialogs : public platform::QtPlatformDialogs, public AppDialogs {
  public:
    bool ExecuteFontDialog(QWidget* parent, FontSpec& font) override;
    bool ExecutePrintDialog(QWidget* parent, QPrinter& printer) override;
};

}  // namespace app
