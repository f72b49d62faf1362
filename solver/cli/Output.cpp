#include "solver/cli/Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {

void Output::WriteSlowly(std::string_view text) {
    if (FError != 0 || text.empty()) return;
    // One buffer for the whole run, filled and sent: growing one would copy and
    // touch fresh memory at every step.
    if (FBuffer.Data() == nullptr) FBuffer = platform::ScratchBuffer(kCapacity);
    if (text.size() > kCapacity - FUsed && !Flush()) return;
    if (text.size() >= kCapacity) {
        FError = Deliver(text.data(), text.size());
        return;
    }
    std::memcpy(FBuffer.Chars() + FUsed, text.data(), text.size());
    FUsed += text.size();
    if (FUsed == kCapacity || (FLineBuffered && text.back() == '\n')) Flush();
}

bool Output::Flush() {
    if (FError == 0 && FUsed > 0) FError = Deliver(FBuffer.Chars(), FUsed);
    FUsed = 0;
    return FError == 0;
}

int FdOutput::Deliver(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(FFd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno != 0 ? errno : EIO;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace cli
