// Time, behind one interface so that tests advance it instead of sleeping.
//
// Every wait the programs make (Sleep, the 200 ms after a search, the timer's
// 500 ms, the demonstration's pauses) goes through the current clock.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, monotonic (GetTickCount).
    virtual uint64_t TickCount() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The real clock: steady_clock and nanosleep.
Clock& SystemClock();

// A clock for tests: time stands still until Advance; Sleep advances it at once.
class ManualClock : public Clock {
  public:
    uint64_t TickCount() override { return FNow; }
    void Sleep(uint32_t milliseconds) override {
        FNow += milliseconds;
        FSlept += milliseconds;
    }
    void Advance(uint64_t milliseconds) { FNow += milliseconds; }
    uint64_t TotalSlept() const { return FSlept; }

  private:
    uint64_t FNow = 0;
    uint64_t FSlept = 0;
};

// The clock in use; SystemClock() unless a test installed another. Passing
// nullptr restores the system clock.
Clock& CurrentClock();
void SetClock(Clock* clock);

inline void Sleep(uint32_t milliseconds) { CurrentClock().Sleep(milliseconds); }
inline uint64_t GetTickCount() { return CurrentClock().TickCount(); }

}  // namespace platform
