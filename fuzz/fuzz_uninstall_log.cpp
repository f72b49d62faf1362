// The uninstaller's reading of "UnInst.inf". What matters is not only that it
// never crashes: every line it accepts for removal must name a file strictly
// inside the installation folder, checked here component by component, apart
// from the reader's own normalising. Each line of the log is accounted for once,
// in order, whole or cut to the longest line kept, whether the log is read from
// memory or from a file in blocks of any size.
//
// Input: a byte choosing the installation folder (and the block size), then the
// log.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "platform/Text.h"
#include "setup/uninst/UninstallLog.h"

namespace {

// The folders as the uninstaller may get them, and their components.
struct Folder {
    const char* given;
    std::vector<std::string> components;  // drive first
};
const Folder kFolders[] = {
    {"C:\\Program Files\\Crossword\\", {"C:", "Program Files", "Crossword"}},
    {"c:\\program files\\crossword", {"c:", "program files", "crossword"}},
    {"D:\\Kryds\\Ord (2003)\\.\\", {"D:", "Kryds", "Ord (2003)"}},
    {"C:\\Programmer\\Krydsord \xC5\\", {"C:", "Programmer", "Krydsord \xC5"}},
    {"C:\\Program Files\\Other\\..\\Crossword\\", {"C:", "Program Files", "Crossword"}},
};

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = path.find('\\', from);
        parts.push_back(path.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

bool Same(std::string_view a, std::string_view b) {
    return platform::AnsiUpperCase(a) == platform::AnsiUpperCase(b);
}

// path lies strictly inside the folder: its components start with the folder's,
// at least one follows, and none of those climbs, stays, or holds a character
// that would let the host read it as something else. A trailing backslash (an
// empty last component) names a folder inside, which the uninstaller refuses on
// the disk.
bool Inside(const std::string& path, const Folder& folder) {
    const std::vector<std::string_view> parts = Split(path);
    const size_t n = folder.components.size();
    if (parts.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!Same(parts[i], folder.components[i])) return false;
    for (size_t i = n; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (part.empty() && i + 1 < parts.size()) return false;
        if (part == "." || part == "..") return false;
        for (const char c : part)
            if (static_cast<unsigned char>(c) < 0x20 ||
                std::string_view("/:*?\"<>|").find(c) != std::string_view::npos)
                return false;
    }
    return !parts.back().empty() || parts.size() > n + 1;
}

// The lines the reader must report, as it must report them: without the line
// end, cut to the longest line kept; lines that are empty then are skipped.
std::vector<std::pair<std::string, bool>> ExpectedLines(std::string_view log) {
    constexpr size_t kMax = uninst::LogSource::kMaxLine;
    std::vector<std::pair<std::string, bool>> lines;
    for (size_t pos = 0; pos < log.size();) {
        size_t end = log.find('\n', pos);
        if (end == std::string_view::npos) end = log.size();
        std::string_view raw = log.substr(pos, end - pos);
        pos = end + 1;
        if (raw.size() <= kMax + 1 && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const bool cut = raw.size() > kMax;
        if (raw.empty()) continue;
        lines.emplace_back(std::string(raw.substr(0, kMax)), cut);
    }
    return lines;
}

void Check(uninst::LogSource& source, const Folder& folder,
           const std::vector<std::pair<std::string, bool>>& expected) {
    uninst::UninstallLogReader reader(source, folder.given);
    uninst::LogLine line;
    std::set<std::string> accepted;
    size_t lines = 0;
    while (reader.Next(line)) {
        if (lines >= expected.size() || line.text != expected[lines].first ||
            line.cut != expected[lines].second)
            std::abort();
        ++lines;
        switch (line.verdict) {
            case uninst::LogVerdict::Remove:
                if (line.cut || !Inside(line.path, folder)) std::abort();
                if (!accepted.insert(platform::AnsiUpperCase(line.path)).second) std::abort();
                break;
            case uninst::LogVerdict::Duplicate:
            case uninst::LogVerdict::Outside:
                if (line.path.empty()) std::abort();
                break;
            case uninst::LogVerdict::NotFullPath:
                break;
        }
    }
    if (source.Failed() || lines != expected.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file("UnInst.inf");
    fuzz::Input in(data, size);
    const uint8_t first = in.Byte();
    const Folder& folder = kFolders[first % std::size(kFolders)];
    const std::string_view log = in.Rest();
    // Blocks of a few bytes cut many lines; a long log is read in at most about
    // sixty of them, so a run stays quick.
    const size_t block = std::max<size_t>(1 + (first / std::size(kFolders)) % 64, log.size() / 64);
    const auto expected = ExpectedLines(log);

    uninst::LogSource memory(log);
    Check(memory, folder, expected);

    file.Set(log);
    const int fd = open(file.Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    uninst::LogSource blocks(fd, block);
    Check(blocks, folder, expected);
    close(fd);
    return 0;
}
