#include "setup/uninst/UninstallLog.h"

#include <array>
#include <cctype>

#include "platform/Paths.h"
#include "platform/Text.h"

namespace uninst {

namespace {

// Windows allows none of these in a name (after the drive), nor any control
// character; the setup never logs such a path.
bool HoldsForbiddenCharacter(std::string_view path) {
    static const std::array<bool, 256> forbidden = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = true;
        for (const char c : std::string_view(":*?\"<>|")) t[static_cast<unsigned char>(c)] = true;
        return t;
    }();
    // The drive's colon is the one allowed.
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (forbidden[c] && !(i == 1 && c == ':')) return true;
    }
    return false;
}

}  // namespace

bool IsFullDrivePath(std::string_view p) {
    return p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' &&
           p[2] == '\\';
}

std::string NormalizeFullPath(std::string_view p) { return platform::ExpandFullPath(p, "C:\\"); }

bool InsideFolder(std::string_view path, std::string_view folder) {
    return !folder.empty() && path.size() > folder.size() &&
           platform::AnsiSameText(path.substr(0, folder.size()), folder);
}

UninstallLogReader::UninstallLogReader(std::string_view log, std::string_view installDir)
    : FLog(log) {
    // Without a full folder nothing is inside it.
    if (IsFullDrivePath(installDir) && !HoldsForbiddenCharacter(installDir))
        FInstallDir = platform::IncludeTrailingBackslash(NormalizeFullPath(installDir));
}

bool UninstallLogReader::Next(LogLine& line) {
    while (FPos < FLog.size()) {
        size_t end = FLog.find('\n', FPos);
        if (end == std::string_view::npos) end = FLog.size();
        std::string_view text = FLog.substr(FPos, end - FPos);
        FPos = end + 1;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text.empty()) continue;

        line.text = text;
        line.path.clear();
        if (!IsFullDrivePath(text) || HoldsForbiddenCharacter(text)) {
            line.verdict = LogVerdict::NotFullPath;
            return true;
        }
        line.path = NormalizeFullPath(text);
        // A path logged twice (a second installation appends) counts once, kept or not.
        if (!FSeen.insert(platform::AnsiUpperCase(line.path)).second)
            line.verdict = LogVerdict::Duplicate;
        else if (!InsideFolder(line.path, FInstallDir))
            line.verdict = LogVerdict::Outside;
        else
            line.verdict = LogVerdict::Remove;
        return true;
    }
    return false;
}

}  // namespace uninst
