/*
 * Checks the console answers that CurrentDialogs gives with nothing installed, then swaps in a
 * local implementation and takes it out again.
 */
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

TEST(DialogsTest, WithoutWindowsTheFirstButtonAnswers) {
    testing::internal::CaptureStderr();
    Dialogs& d = CurrentDialogs();
    EXPECT_EQ(d.MessageBox("Setup", "Continue?", MsgButtons::YesNo, MsgIcon::Question),
              MsgResult::Yes);
    EXPECT_EQ(d.MessageBox("Setup", "Sure?", MsgButtons::OkCancel, MsgIcon::Warning),
              MsgResult::Ok);
    d.Beep();
    d.SetScreenCursor(CursorShape::Hourglass);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Setup: Continue?\nSetup: Sure?\n\a");

    struct No : Dialogs {
        MsgResult MessageBox(const std::string&, const std::string&, MsgButtons, MsgIcon) override {
            return MsgResult::No;
        }
        void Beep() override {}
        void SetScreenCursor(CursorShape) override {}
    } no;
    SetDialogs(&no);
    EXPECT_EQ(CurrentDialogs().MessageBox("", "", MsgButtons::YesNo, MsgIcon::None), MsgResult::No);
    // The object is local to this test, so it must be uninstalled before the test returns, or
    // CurrentDialogs would hand out a reference to a destroyed object.
    SetDialogs(nullptr);
    EXPECT_NE(&CurrentDialogs(), &no);
}
