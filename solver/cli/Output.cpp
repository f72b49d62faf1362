#include "solver/cli/Output.h"

#include <unistd.h>

#include <cerrno>

namespace cli {

void Output::Write(std::string_view text) {
    if (FError != 0) return;
    FBuffer.append(text);
    if (FBuffer.size() >= kFlushAt || (FLineBuffered && !text.empty() && text.back() == '\n'))
        Flush();
}

bool Output::Flush() {
    if (FError == 0 && !FBuffer.empty()) FError = Deliver(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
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
