#include "setup/uninst/UninstallLog.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>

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

LogSource::LogSource(std::string_view bytes) : FMemory(bytes), FEnd(bytes.size()), FAtEnd(true) {}

LogSource::LogSource(int fd, size_t blockSize) : FFd(fd), FBlock(std::max<size_t>(blockSize, 1)) {}

bool LogSource::Fill() {
    // Keeps the unread part at the front and reads behind it.
    if (FPos > 0) {
        std::copy(FBlock.begin() + static_cast<long>(FPos),
                  FBlock.begin() + static_cast<long>(FEnd), FBlock.begin());
        FEnd -= FPos;
        FPos = 0;
    }
    while (FEnd < FBlock.size()) {
        const ssize_t n = read(FFd, FBlock.data() + FEnd, FBlock.size() - FEnd);
        if (n < 0) {
            if (errno == EINTR) continue;
            FFailed = true;
            FAtEnd = true;
            return false;
        }
        if (n == 0) {
            FAtEnd = true;
            break;
        }
        FEnd += static_cast<size_t>(n);
        // One read at a time is enough when it brought a line end.
        break;
    }
    return true;
}

bool LogSource::NextLine(std::string& line, bool& cut) {
    line.clear();
    cut = false;
    // Room for the longest line kept and its CR; whatever comes after is dropped.
    constexpr size_t kKept = kMaxLine + 1;
    for (;;) {
        const std::string_view data = FFd < 0 ? FMemory : std::string_view(FBlock.data(), FEnd);
        const std::string_view have = data.substr(FPos);
        const size_t lf = have.find('\n');
        const std::string_view part = have.substr(0, lf);
        const size_t room = kKept - line.size();
        if (part.size() > room) cut = true;
        line.append(part.substr(0, room));
        if (lf != std::string_view::npos) {
            FPos += lf + 1;
            break;
        }
        FPos += have.size();
        if (FAtEnd) {
            if (line.empty() && !cut) return false;
            break;
        }
        if (!Fill()) return false;
    }
    if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLine) cut = true;
    if (cut) line.resize(std::min(line.size(), kMaxLine));
    return true;
}

UninstallLogReader::UninstallLogReader(LogSource& source, std::string_view installDir)
    : FSource(source) {
    // Without a full folder nothing is inside it.
    if (IsFullDrivePath(installDir) && !HoldsForbiddenCharacter(installDir))
        FInstallDir = platform::IncludeTrailingBackslash(NormalizeFullPath(installDir));
}

bool UninstallLogReader::Next(LogLine& line) {
    constexpr size_t kMaxRemembered = 1u << 20;
    while (FSource.NextLine(line.text, line.cut)) {
        if (line.text.empty() && !line.cut) continue;
        line.path.clear();
        if (line.cut || !IsFullDrivePath(line.text) || HoldsForbiddenCharacter(line.text)) {
            line.verdict = LogVerdict::NotFullPath;
            return true;
        }
        line.path = NormalizeFullPath(line.text);
        // A path logged twice (a second installation appends) counts once, kept or not.
        const std::string upper = platform::AnsiUpperCase(line.path);
        if (FSeen.count(upper) != 0) {
            line.verdict = LogVerdict::Duplicate;
            return true;
        }
        if (FSeen.size() < kMaxRemembered) FSeen.insert(upper);
        line.verdict =
            InsideFolder(line.path, FInstallDir) ? LogVerdict::Remove : LogVerdict::Outside;
        return true;
    }
    return false;
}

}  // namespace uninst
