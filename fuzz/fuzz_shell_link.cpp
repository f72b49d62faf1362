// The shell-link reader the installation tests read shortcuts back with. A link
// it accepts must survive the writer: written again, it reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ShellLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto link =
        platform::DecodeShellLink(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!link.Ok()) {
        if (link.Message().empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const auto bytes = platform::EncodeShellLink(*link);
    if (!bytes.Ok()) return 0;  // a link the writer would not make (an empty path)
    const auto again = platform::DecodeShellLink(*bytes);
    if (!again.Ok() || again->path != link->path || again->arguments != link->arguments ||
        again->workingDir != link->workingDir || again->description != link->description)
        std::abort();
    return 0;
}
