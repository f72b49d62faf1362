// The uninstaller's reading of "UnInst.rec", the installation's own records. It
// never fails: a damaged line is counted and skipped. What it reads must be what
// a record of the same content says when written again: every registry value,
// link and file name survives a second write and read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "setup/install/UninstallRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const setup::InstallationRecords r = setup::ParseRecords(text);

    std::string again = setup::RecordLine({"Setup", "1", std::to_string(r.edition)});
    again += setup::RecordLine({"Folder", r.folder});
    for (const auto& g : r.groups) again += setup::RecordLine({"Group", g});
    for (const auto& l : r.links) again += setup::RecordLine({"Link", l.file, l.entry});
    for (const auto& e : r.entries) again += setup::RecordLine({"Entry", e});
    for (const auto& m : r.menus) again += setup::RecordLine({"Menu", m});
    for (const auto& d : r.directories) again += setup::RecordLine({"Directory", d});
    for (const auto& v : r.values) {
        const std::string data = v.integer ? std::to_string(v.number) : v.text;
        again +=
            setup::RecordLine({"Value", v.root == platform::RootKey::ClassesRoot ? "HKCR" : "HKLM",
                               v.key, v.name, v.integer ? "REG_DWORD" : "REG_SZ", data});
    }
    for (const auto& d : r.declined) again += setup::RecordLine({"Declined", d});

    const setup::InstallationRecords s = setup::ParseRecords(again);
    if (s.unknownLines != 0 || s.folder != r.folder || s.groups != r.groups ||
        s.entries != r.entries || s.menus != r.menus || s.directories != r.directories ||
        s.declined != r.declined || s.links.size() != r.links.size() ||
        s.values.size() != r.values.size())
        std::abort();
    for (size_t i = 0; i < r.links.size(); ++i)
        if (s.links[i].file != r.links[i].file || s.links[i].entry != r.links[i].entry)
            std::abort();
    for (size_t i = 0; i < r.values.size(); ++i)
        if (!s.values[i].SameValue(r.values[i]) || !s.values[i].SameData(r.values[i]) ||
            s.values[i].key != r.values[i].key || s.values[i].name != r.values[i].name)
            std::abort();
    return 0;
}
