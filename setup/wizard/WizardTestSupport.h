// What the wizard's window tests share, and the installation's build on
// (setup/install/testsupport/SetupFormTestSupport.h): scripted message boxes, a fixture
// with its own prefix and every page of the wizard created for one edition,
// registry states for the system tests, and a driver for the nested modal loops.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Version.h"
#include "platform/qt/QtTestApp.h"
#include "platform/testsupport/TempPrefix.h"
#include "setup/wizard/MainUnit.h"
#include "setup/wizard/PageFlowUnit.h"
#include "setup/wizard/SetupState.h"

// Readable failures: gtest would print a QString as a list of QChars.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace setuptest {

// Answers message boxes from a script (Ok when the script is empty) and records
// what was shown.
class ScriptedDialogs : public platform::Dialogs {
  public:
    struct Shown {
        std::string caption, text;
        platform::MsgButtons buttons;
        platform::MsgIcon icon;
    };
    std::deque<platform::MsgResult> answers;
    std::vector<Shown> shown;

    platform::MsgResult MessageBox(const std::string& caption, const std::string& text,
                                   platform::MsgButtons buttons, platform::MsgIcon icon) override {
        shown.push_back({caption, text, buttons, icon});
        if (answers.empty()) return platform::MsgResult::Ok;
        const platform::MsgResult r = answers.front();
        answers.pop_front();
        return r;
    }
    void Beep() override {}
    void SetScreenCursor(platform::CursorShape) override {}
};

// The registry states behind the four system tests.
inline void SetAssociation(const char* extension, const char* fileType, const char* command) {
    platform::TRegistry reg(platform::RootKey::ClassesRoot);
    if (!fileType) {
        reg.DeleteKey(extension);
        return;
    }
    ASSERT_TRUE(reg.OpenKey(extension, true));
    reg.WriteString("", fileType);
    reg.CloseKey();
    std::string key = std::string(fileType) + "\\shell\\open\\command";
    if (!command) {
        reg.DeleteKey(key);
        return;
    }
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString("", command);
}

// A machine with a browser, compiled help and DCOM (no component reserve), or
// without a browser (reserve).
inline void SetSystem(bool browser, bool chm = true, const char* dcom = "Y", bool win95 = false) {
    SetAssociation(".htm", "htmlfile", browser ? "\"Z:\\usr\\bin\\xdg-open\" \"%1\"" : nullptr);
    SetAssociation(".chm", "chm.file", chm ? "\"Z:\\usr\\bin\\xchm\" \"%1\"" : nullptr);
    platform::TRegistry reg(platform::RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Microsoft\\OLE", true));
    if (dcom)
        reg.WriteString("EnableDCOM", dcom);
    else
        reg.DeleteValue("EnableDCOM");
    ASSERT_TRUE(platform::SetVersionRecord(win95 ? platform::OsVersion{1, 4, 0}
                                                 : platform::OsVersion{2, 5, 1})
                    .Ok());
}

// Runs start, which opens a modal window, while the steps run one after another
// inside the modal loops (each step gets its turn from the event loop of the
// window that is open then). Returns false when the steps ran out while a modal
// window was still open; the windows are then ended so that the test goes on.
class ModalScript : public QObject {
  public:
    explicit ModalScript(std::vector<std::function<void()>> steps) : FSteps(std::move(steps)) {}

    bool Run(const std::function<void()>& start) {
        Schedule();
        start();
        return !FStuck;
    }
    // Steps not run because start returned before them.
    size_t Left() const { return FSteps.size() - FNext; }

  private:
    void Schedule() {
        QTimer::singleShot(0, this, [this] { Step(); });
    }
    void Step() {
        // A step that waits for events (qWait) is no new modal window: the next
        // step waits until the step ends or opens one.
        if (!FRunning.empty() && QApplication::activeModalWidget() == FRunning.back()) {
            QTimer::singleShot(1, this, [this] { Step(); });
            return;
        }
        if (FNext < FSteps.size()) {
            const std::function<void()> step = FSteps[FNext++];
            Schedule();
            FRunning.push_back(QApplication::activeModalWidget());
            step();
            FRunning.pop_back();
            return;
        }
        FStuck = true;
        ADD_FAILURE() << "a modal window is still open after the last step";
        ApplicationTerminate();
    }

    std::vector<std::function<void()>> FSteps;
    size_t FNext = 0;
    std::vector<QWidget*> FRunning;  // the modal window when each running step began
    bool FStuck = false;
};

inline bool RunModal(const std::function<void()>& start, std::vector<std::function<void()>> steps) {
    ModalScript script(std::move(steps));
    return script.Run(start);
}

// The setup window that is visible on top: the page the user sees.
inline QWidget* ActiveWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return nullptr;
}

// Makes the window the active one, as the window manager does when it opens, so
// that mnemonics (Alt+letter) reach it.
inline bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, 2000);
}

// The object names of the visible wizard windows, sorted ("frmFolder"): the
// page the user sees, plus any dialog over it.
inline std::string VisibleWindows() {
    std::vector<std::string> names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() != QLatin1String("frmBackground"))
            names.push_back(w->objectName().toStdString());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

inline QString MemoText(const QPlainTextEdit* memo) { return memo->toPlainText(); }

// A page's navigator that only writes down what the page asked ("Next Folder",
// "Back Custom", "ConfirmExit", "ChooseDirectory"): a page built alone.
class RecordingNavigator : public setup::PageNavigator {
  public:
    void Next(setup::TPage from) override { asked.push_back("Next " + Name(from)); }
    void Back(setup::TPage from) override { asked.push_back("Back " + Name(from)); }
    void ConfirmExit() override { asked.push_back("ConfirmExit"); }
    void ChooseDirectory() override { asked.push_back("ChooseDirectory"); }

    std::vector<std::string> asked;

  private:
    static std::string Name(setup::TPage page) {
        using setup::TPage;
        switch (page) {
            case TPage::Welcome:
                return "Welcome";
            case TPage::Destination:
                return "Destination";
            case TPage::SetupType:
                return "SetupType";
            case TPage::Custom:
                return "Custom";
            case TPage::Folder:
                return "Folder";
            case TPage::Summary:
                return "Summary";
            case TPage::Copying:
                return "Copying";
            case TPage::None:
                break;
        }
        return "None";
    }
};

// Each test: its own prefix, scripted message boxes, termination counted instead
// of ending the program, and the windows of one edition (CreateForms).
class WizardFormTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testsupport::EnsureQApplication(); }

    void SetUp() override {
        platform::SetDialogs(&dialogs);
        SetTerminateHandler([this] { ++terminations; });
        setup::ResetSetupState(9);
    }

    void TearDown() override {
        FreeAllForms();
        SetTerminateHandler(nullptr);
        platform::SetDialogs(nullptr);
    }

    void CreateForms(int language) {
        setup::ResetSetupState(language);
        CreateAllForms(Installation());
    }
    // The installation's pages; the wizard's own tests never reach them.
    virtual TInstallationPages Installation() const { return {}; }

    testsupport::TempPrefix prefix;
    ScriptedDialogs dialogs;
    int terminations = 0;
};

}  // namespace setuptest
