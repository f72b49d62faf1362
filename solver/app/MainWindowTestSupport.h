// What the main window's GUI tests share: registry helpers, scripted message boxes
// and dialogs, and a fixture that gives each test its own prefix, a manual clock
// and a window opened on the dictionaries the test compiled.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/qt/QtTestApp.h"
#include "platform/testsupport/TempPrefix.h"
#include "shared/CommonUnit.h"
#include "solver/app/MainUnit.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/Unit2.h"

// Readable failures: gtest would print a QString as a list of QChars.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace windowtest {

inline constexpr const char* kTarvix = "\\SOFTWARE\\CrossWord Zemble\\Tarvix\\";

inline void PutString(const char* section, const char* name, const std::string& value) {
    platform::TRegistry reg(platform::RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey(std::string(kTarvix) + section, true));
    reg.WriteString(name, value);
}

inline void PutInteger(const char* section, const char* name, int32_t value) {
    platform::TRegistry reg(platform::RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey(std::string(kTarvix) + section, true));
    reg.WriteInteger(name, value);
}

inline std::string GetString(const char* section, const char* name) {
    platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::Read);
    if (!reg.OpenKey(std::string(kTarvix) + section, false) || !reg.ValueExists(name))
        return "<missing>";
    return reg.ReadString(name);
}

// Answers message boxes from a script and records what the window showed.
class ScriptedDialogs : public platform::Dialogs {
  public:
    std::deque<platform::MsgResult> answers;
    std::function<void()> beforeAnswer;
    std::vector<std::string> texts;
    int beeps = 0;
    platform::CursorShape cursor = platform::CursorShape::Default;
    std::vector<platform::CursorShape> cursors;  // every shape set, in order

    platform::MsgResult MessageBox(const std::string&, const std::string& text,
                                   platform::MsgButtons, platform::MsgIcon) override {
        texts.push_back(text);
        if (beforeAnswer) beforeAnswer();
        if (answers.empty()) return platform::MsgResult::Cancel;
        const platform::MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    void Beep() override { ++beeps; }
    void SetScreenCursor(platform::CursorShape shape) override {
        cursor = shape;
        cursors.push_back(shape);
    }
};

class ScriptedAppDialogs : public app::AppDialogs {
  public:
    // Runs while a dialog is open, as the timer or the user may meanwhile.
    std::function<void()> whileOpen;
    int fontDialogs = 0;
    int printDialogs = 0;

    std::optional<app::FontSpec> fontAnswer;  // nullopt: cancel
    app::FontSpec offered;
    bool ExecuteFontDialog(QWidget*, app::FontSpec& font) override {
        ++fontDialogs;
        if (whileOpen) whileOpen();
        offered = font;
        if (!fontAnswer) return false;
        font = *fontAnswer;
        return true;
    }
    // Set to answer the print dialog: the printout goes into this PDF file.
    std::optional<QString> printToPdf;
    bool ExecutePrintDialog(QWidget*, QPrinter& printer) override {
        ++printDialogs;
        if (whileOpen) whileOpen();
        if (!printToPdf) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*printToPdf);
        return true;
    }
};

// The test's own prefix, clock and dialogs; the window the test opens is closed
// before they go. A test compiles its dictionaries and calls UseDictionaries.
class WindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testsupport::EnsureQApplication(); }

    void SetUp() override {
        platform::SetClock(&clock);
        platform::SetDialogs(&dialogs);
        app::SetAppDialogs(&appDialogs);
        shared::ResetLanguageCodes();
        SetDemoMode(false);
        TfrmMain::SetTerminateHandler([this] { ++terminations; });
    }

    void TearDown() override {
        window.reset();
        delete Form2;
        Form2 = nullptr;
        TfrmMain::SetTerminateHandler(nullptr);
        platform::SetDialogs(nullptr);
        app::SetAppDialogs(nullptr);
        platform::SetClock(nullptr);
        shared::ResetLanguageCodes();
    }

    // The window looks for its dictionaries in hostDir (the recorded installation
    // source) and starts with dictionary number.
    static void UseDictionaries(const std::string& hostDir, int number = 4) {
        PutString("InstallDir", "Path", *platform::HostToWindows(hostDir) + "\\");
        PutInteger("Dictionary", "DictionaryNo", number);
    }

    TfrmMain& Open() {
        window = std::make_unique<TfrmMain>();
        return *window;
    }

    // Shows the window (offscreen) with a client area of this size and lets the
    // resize handlers run.
    void ResizeClient(int width, int height) {
        if (window->isHidden()) window->show();
        const int menu = window->height() - window->centralWidget()->height();
        window->resize(width, height + menu);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->centralWidget()->size(), QSize(width, height));
    }

    QLineEdit* Edit(int page) { return window->FindTabControls(window->TabSheets[page]).Edit; }
    QPlainTextEdit* Memo(int page) { return window->FindTabMemo(window->TabSheets[page]); }
    QString MemoText(int page) { return Memo(page)->toPlainText(); }

    void Search(const QString& mask) {
        window->FindTabControls(window->ActiveSheet()).Edit->setText(mask);
        window->FormKeyDown(13);
    }

    testsupport::TempPrefix prefix;
    platform::ManualClock clock;
    ScriptedDialogs dialogs;
    ScriptedAppDialogs appDialogs;
    int terminations = 0;
    std::unique_ptr<TfrmMain> window;
};

}  // namespace windowtest
