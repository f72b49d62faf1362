// The shell-link reader the installation tests read shortcuts back with. A link
// it accepts must survive the writer: written again, it reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ShellLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto link = platform::DecodeShellLink(
        std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!link) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const auto bytes = platform::EncodeShellLink(*link);
    if (!bytes) return 0;  // a link the writer would not make (an empty path)
    const auto again = platform::DecodeShellLink(*bytes);
    if (!again || again->path != link->path || again->arguments != link->arguments ||
        again->workingDir != link->workingDir || again->description != link->description)
        std::abort();
    return 0;
}
