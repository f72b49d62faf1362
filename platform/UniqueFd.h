// A file descriptor with one owner, closed when the owner goes: no path through a
// function, early returns and failures included, leaks it or closes it twice.
// Close() is there for the callers that must know whether the close succeeded (a
// write error can surface only there).
#pragma once

#include <unistd.h>

#include <utility>

namespace platform {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : FFd(fd) {}
    ~UniqueFd() { Close(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Close();
            FFd = std::exchange(other.FFd, -1);
        }
        return *this;
    }

    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    // Gives the descriptor up to the caller, who closes it.
    int Release() { return std::exchange(FFd, -1); }
    // Closes now; true when there was nothing to close or the close succeeded.
    bool Close() {
        if (FFd < 0) return true;
        return ::close(std::exchange(FFd, -1)) == 0;
    }

  private:
    int FFd = -1;
};

}  // namespace platform
