// Window states: guarded windows come back from minimizing, with their owners, and
// a maximized start maximizes the started program's windows once they appear.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <map>
#include <set>

#include "platform/Clock.h"
#include "platform/qt/KeepFromMinimizing.h"
#include "platform/qt/ProgramWindows.h"
#include "platform/qt/QtTestApp.h"

namespace platform {
namespace {

class MinimizeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testsupport::EnsureQApplication(); }
};

TEST_F(MinimizeTest, AGuardedDialogComesBackWithItsOwner) {
    QWidget owner;
    owner.resize(300, 200);
    auto* dialog = new QDialog(&owner);
    KeepFromMinimizing(dialog);
    owner.show();
    dialog->show();
    // The window manager minimizes the dialog and, as openbox does, its owner.
    owner.setWindowState(Qt::WindowMinimized);
    dialog->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(dialog->isMinimized());
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isMinimized());
    EXPECT_FALSE(owner.isMinimized());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(owner.isVisible());
}

TEST_F(MinimizeTest, OnlyGuardedWindowsAreRestored) {
    QWidget guarded, free;
    KeepFromMinimizing(&guarded);
    guarded.show();
    free.show();
    guarded.showMinimized();
    free.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(guarded.isMinimized());
    EXPECT_TRUE(free.isMinimized());
    // A hidden window stays as it is.
    guarded.hide();
    guarded.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_FALSE(guarded.isVisible());
}

// A display with scripted windows: pid -> windows, from a given poll on.
class FakeWindows : public WindowSystem {
  public:
    std::map<int, std::vector<uint32_t>> windows;
    std::vector<uint32_t> maximized;
    int queries = 0;

    std::vector<uint32_t> WindowsOfProcess(int pid) override {
        ++queries;
        const auto it = windows.find(pid);
        return it == windows.end() ? std::vector<uint32_t>{} : it->second;
    }
    void Maximize(uint32_t window) override { maximized.push_back(window); }
};

class ProgramWindowsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testsupport::EnsureQApplication(); }
    void SetUp() override { SetClock(&clock); }
    void TearDown() override { SetClock(nullptr); }
    ManualClock clock;
};

TEST_F(ProgramWindowsTest, AMaximizedStartMaximizesTheProgramsWindowsOnceTheyAppear) {
    auto owned = std::make_unique<FakeWindows>();
    FakeWindows& windows = *owned;
    ProgramWindowStates states(std::move(owned));
    states.Request(42, ShowWindow::Maximized);
    states.Poll();
    clock.Advance(ProgramWindowStates::kPollMs);
    states.Poll();
    EXPECT_TRUE(windows.maximized.empty());
    windows.windows[7] = {0x700};  // another program's window
    windows.windows[42] = {0x4200, 0x4201};
    states.Poll();
    EXPECT_EQ(windows.maximized, (std::vector<uint32_t>{0x4200, 0x4201}));
    EXPECT_EQ(states.Pending(), 0u);
    // Once done, the windows are the user's: a later poll touches nothing.
    states.Poll();
    EXPECT_EQ(windows.maximized.size(), 2u);
}

TEST_F(ProgramWindowsTest, OnlyAMaximizedStartIsWatchedAndNotForever) {
    auto owned = std::make_unique<FakeWindows>();
    FakeWindows& windows = *owned;
    ProgramWindowStates states(std::move(owned));
    for (ShowWindow show : {ShowWindow::Normal, ShowWindow::Hide, ShowWindow::Minimized})
        states.Request(5, show);
    states.Request(0, ShowWindow::Maximized);
    EXPECT_EQ(states.Pending(), 0u);

    states.Request(9, ShowWindow::Maximized);
    clock.Advance(ProgramWindowStates::kWaitMs - 1);
    states.Poll();
    EXPECT_EQ(states.Pending(), 1u);
    clock.Advance(1);
    states.Poll();
    EXPECT_EQ(states.Pending(), 0u);
    const int queries = windows.queries;
    windows.windows[9] = {0x900};  // too late: it opens as it likes
    states.Poll();
    EXPECT_EQ(windows.queries, queries);
    EXPECT_TRUE(windows.maximized.empty());
}

TEST_F(ProgramWindowsTest, WithoutADisplayNothingIsWatched) {
    // The tests run offscreen: there is no X server to ask.
    EXPECT_EQ(X11WindowSystem(), nullptr);
    ProgramWindowStates states(nullptr);
    states.Request(3, ShowWindow::Maximized);
    EXPECT_EQ(states.Pending(), 0u);
}

}  // namespace
}  // namespace platform
