// reg import's REGEDIT4 reader. Besides not crashing, every value and key it
// accepts must come back the same through the writer of reg export.
#include <cstdint>
#include <cstdlib>

#include "tools/reg/RegCommon.h"
#include "tools/reg/Regedit4.h"

namespace {

using regtool::ImportOp;

bool Same(const ImportOp& a, const ImportOp& b) {
    return a.kind == b.kind && a.root == b.root && a.path == b.path && a.name == b.name &&
           a.type == b.type && a.data == b.data && a.integer == b.integer;
}

// The op written out and read back must be the op.
void CheckRoundTrip(const ImportOp& op) {
    std::string text = regtool::kRegedit4Header;
    ImportOp key;
    key.root = op.root;
    key.path = op.kind == ImportOp::OpenKey ? op.path : "k";
    text += regtool::Regedit4KeyLine(std::string(platform::RootKeyName(op.root)) + "\\" + key.path);
    if (op.kind == ImportOp::SetValue) {
        platform::RegValue v;
        v.name = op.name;
        v.type = op.type;
        v.data = op.data;
        v.integer = op.integer;
        text += regtool::Regedit4ValueLine(v);
    }
    std::vector<ImportOp> again = regtool::ParseRegedit4("again", text);
    if (again.empty() || !Same(again[0], key)) std::abort();
    if (op.kind == ImportOp::SetValue && (again.size() != 2 || !Same(again[1], op))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ImportOp> ops;
    try {
        ops = regtool::ParseRegedit4("fuzz.reg",
                                     std::string(reinterpret_cast<const char*>(data), size));
    } catch (const regtool::UsageError&) {
        return 0;
    }
    for (const ImportOp& op : ops) {
        if (op.kind == ImportOp::DeleteKey || op.kind == ImportOp::DeleteValue) continue;
        if (op.kind == ImportOp::OpenKey && op.path.empty()) continue;  // "[HKCU]" is "[HKCU\]"
        CheckRoundTrip(op);
    }
    return 0;
}
