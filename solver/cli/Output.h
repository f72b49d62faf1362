// Where the command writes its listing and its messages.
//
// A search from a script is mostly process start, and the standard streams are
// the most expensive part of it: their locale alone is built with dozens of
// facets before the first byte goes out. The command writes through this small
// buffered writer instead: straight to a file descriptor in the program, into a
// string in the tests.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Scratch.h"

namespace cli {

class Output {
  public:
    virtual ~Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Appends to the buffer, which goes out when it is large (or, line-buffered,
    // at the end of each line). After a failed write nothing more is written.
    void Write(std::string_view text) {
        // Most writes are a word: a copy into the buffer.
        if (!FLineBuffered && FUsed + text.size() < kCapacity && FBuffer.Data() != nullptr) {
            std::memcpy(FBuffer.Chars() + FUsed, text.data(), text.size());
            FUsed += text.size();
            return;
        }
        WriteSlowly(text);
    }
    Output& operator<<(std::string_view text) {
        Write(text);
        return *this;
    }
    Output& operator<<(char c) {
        Write(std::string_view(&c, 1));
        return *this;
    }

    // Sends what is buffered. False when this or an earlier write failed.
    bool Flush();
    bool Failed() const { return FError != 0; }
    // The errno of the first failed write, 0 when none failed.
    int Error() const { return FError; }

  protected:
    explicit Output(bool lineBuffered) : FLineBuffered(lineBuffered) {}
    // Delivers all of the bytes, or returns the errno that stopped it.
    virtual int Deliver(const char* data, size_t size) = 0;

  private:
    void WriteSlowly(std::string_view text);

    static constexpr size_t kCapacity = 64 * 1024;
    bool FLineBuffered;
    int FError = 0;
    platform::ScratchBuffer FBuffer;  // made at the first write
    size_t FUsed = 0;
};

// A file descriptor, written with write(2).
class FdOutput : public Output {
  public:
    FdOutput(int fd, bool lineBuffered) : Output(lineBuffered), FFd(fd) {}
    ~FdOutput() override { Flush(); }

  protected:
    int Deliver(const char* data, size_t size) override;

  private:
    int FFd;
};

// A string (tests).
class StringOutput : public Output {
  public:
    StringOutput() : Output(false) {}
    // Everything written so far.
    const std::string& Text() {
        Flush();
        return FText;
    }

  protected:
    int Deliver(const char* data, size_t size) override {
        FText.append(data, size);
        return 0;
    }

  private:
    std::string FText;
};

}  // namespace cli
