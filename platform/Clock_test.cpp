/*
 * Checks that an installed manual clock serves the free functions, counting 200 slept and 300
 * advanced as 500, and that nullptr brings the system clock back.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ClockTest, ManualClockReplacesTheSystemClock) {
    EXPECT_EQ(&CurrentClock(), &SystemClock());
    const uint64_t before = SystemClock().TickCount();
    EXPECT_GE(SystemClock().TickCount(), before);

    ManualClock manual;
    SetClock(&manual);
    EXPECT_EQ(GetTickCount(), 0u);
    platform::Sleep(200);
    manual.Advance(300);
    EXPECT_EQ(GetTickCount(), 500u);
    EXPECT_EQ(manual.TotalSlept(), 200u);
    SetClock(nullptr);
    EXPECT_EQ(&CurrentClock(), &SystemClock());
}
