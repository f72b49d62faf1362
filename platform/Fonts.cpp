/*
 * Turns a Windows font path into a host path, accepts the file by its first bytes, and adds its
 * folder to a fontconfig snippet that is read back, extended and written whole. The snippet is the
 * only record of earlier calls: nothing is kept in memory between them.
 */
#include "platform/Fonts.h"

#include <sys/stat.h>

#include <vector>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Prefix.h"
#include "platform/Text.h"

namespace platform {

namespace {

bool IsFontFile(const std::string& host) {
    const auto head = ReadHostFileLimited(host, 64u << 20);
    if (!head || head->size() < 12) return false;
    const std::string_view tag(head->data(), 4);
    // The first tag holds zero bytes, so its length is given; as a plain literal it would end at
    // once and compare as empty.
    return tag == std::string_view("\x00\x01\x00\x00", 4) || tag == "true" || tag == "OTTO" ||
           tag == "ttcf";
}

}  // namespace

std::string FontConfigFile() {
    return XdgConfigHome() + "/fontconfig/conf.d/60-crossword-zemble-fonts.conf";
}

int AddFontResource(std::string_view fontFileWin) {
    const auto host = WindowsToHost(fontFileWin);
    if (!host || !IsFontFile(*host)) return 0;
    const std::string folder = host->substr(0, host->find_last_of('/'));
    // A font directly under the host's root, such as /a.ttf, leaves an empty folder and is
    // refused.
    if (folder.empty()) return 0;

    // The snippet is ours alone: it is rewritten whole from the folders it
    // already names plus this one.
    const std::string file = FontConfigFile();
    std::vector<std::string> dirs;
    if (const auto text = ReadHostFileLimited(file, 1 << 20)) {
        size_t pos = 0;
        while ((pos = text->find("<dir>", pos)) != std::string::npos) {
            pos += 5;
            const size_t end = text->find("</dir>", pos);
            // An entry without its closing tag ends the scan; the folders found before it are
            // kept.
            if (end == std::string::npos) break;
            dirs.push_back(text->substr(pos, end - pos));
        }
    }
    // Entries read back are still in escaped form, so the new folder is escaped before it is
    // compared or stored.
    const std::string entry = XmlEscape(folder);
    bool known = false;
    for (const auto& d : dirs) known = known || d == entry;
    if (known) return 1;
    dirs.push_back(entry);

    std::string conf =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<!-- Font folders of the crossword suite's Windows prefixes. -->\n<fontconfig>\n";
    for (const auto& d : dirs) conf += "  <dir>" + d + "</dir>\n";
    conf += "</fontconfig>\n";
    return WriteHostFileAtomic(file, conf).Ok() ? 1 : 0;
}

}  // namespace platform
