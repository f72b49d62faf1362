#include "platform/Dialogs.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {

// What a program without a window does: say it on standard error and take the
// first button, so that a question never blocks a script.
class ConsoleDialogs : public Dialogs {
  public:
    MsgResult MessageBox(const std::string& caption, const std::string& text, MsgButtons buttons,
                         MsgIcon) override {
        if (caption.empty())
            std::fprintf(stderr, "%s\n", text.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
    }
    void Beep() override {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
    void SetScreenCursor(CursorShape) override {}
};

std::atomic<Dialogs*> gDialogs{nullptr};

}  // namespace

Dialogs& CurrentDialogs() {
    static ConsoleDialogs console;
    Dialogs* dialogs = gDialogs.load(std::memory_order_acquire);
    return dialogs ? *dialogs : console;
}

void SetDialogs(Dialogs* dialogs) { gDialogs.store(dialogs, std::memory_order_release); }

}  // namespace platform
