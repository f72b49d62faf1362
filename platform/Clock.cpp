/*
 * Hands out the installed clock, or a shared steady clock while the pointer is null.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {

namespace {

class SteadyClock : public Clock {
  public:
    uint64_t TickCount() override {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    }
    void Sleep(uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

std::atomic<Clock*> gClock{nullptr};

}  // namespace

Clock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

Clock& CurrentClock() {
    Clock* clock = gClock.load(std::memory_order_acquire);
    return clock ? *clock : SystemClock();
}

// The pointer is not owned, so a clock must outlive its installation. This store pairs with the
// acquire load in CurrentClock.
void SetClock(Clock* clock) { gClock.store(clock, std::memory_order_release); }

}  // namespace platform
