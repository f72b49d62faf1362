// reg query: one key, one value, or a whole subtree (/s).
#include <cstdio>

#include "tools/reg/RegCommon.h"

namespace regtool {

namespace {

using platform::RegDataType;
using platform::RegValue;
using platform::TRegistry;

// Makes one output line: four blanks, name, type and data, each separated by four blanks. Text is
// converted to UTF-8 here, so callers pass the value as it was read.
std::string ValueLine(const RegValue& v) {
    std::string data;
    if (v.type == RegDataType::String) {
        data = ToUtf8(v.data);
    } else if (v.type == RegDataType::Integer) {
        char buf[16];
        // The cast shows the stored bits as unsigned: -1 prints as 0xffffffff. That longest form
        // takes ten characters and a NUL, within the 16 bytes.
        std::snprintf(buf, sizeof buf, "0x%x", static_cast<uint32_t>(v.integer));
        data = buf;
    } else {
        data = HexBytes(v.data, true, "");
    }
    // The default value is stored under the empty name, which would leave a gap in the column.
    std::string name = v.name.empty() ? "(Default)" : ToUtf8(v.name);
    return "    " + name + "    " + TypeName(v.type) + "    " + data + "\n";
}

}  // namespace

// Answers in one of two forms: without /s the key's own values and the names of its direct
// subkeys, with /s the whole subtree and a count. /v or /ve narrows either form to a single value.
int Query(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("query", args, "v ve s");
    if (o.positional.size() != 1) throw UsageError(SyntaxError("query", "give one key"));
    KeyName key = ParseKey(o.positional[0]);
    const bool oneValue = o.v || o.ve;
    // Stays empty for /ve, which makes GetValue look up the default value.
    const std::string valueName = o.v ? ToAnsi(*o.v, "The value name") : std::string();
    RequireSoundStore();

    // The answer is made whole inside one snapshot and printed only then: a store
    // that fails halfway gives an error, never half an answer.
    std::string text;
    // Set for a missing key, and without /s for a missing value too. Both return normally, so the
    // status remains Ok.
    bool missing = false;
    const platform::Status status = platform::RegistrySnapshot([&] {
        TRegistry reg(key.root, platform::RegAccess::Read);
        if (!reg.OpenKey("\\" + key.path, false)) {
            missing = true;
            return;
        }
        const std::string root = platform::RootKeyName(key.root);
        if (!o.s) {
            text += "\n" + root;
            // At the root itself the path is empty, and the line must not end in a backslash.
            if (!reg.CurrentPath().empty()) text += "\\" + ToUtf8(reg.CurrentPath());
            text += "\n";
            if (oneValue) {
                std::optional<RegValue> v = reg.GetValue(valueName);
                if (!v) {
                    // The heading already added to text does no harm: with missing set, text is
                    // never printed.
                    missing = true;
                    return;
                }
                text += ValueLine(*v) + "\n";
                return;
            }
            std::vector<RegValue> values = reg.ListValues();
            for (const RegValue& v : values) text += ValueLine(v);
            // The blank line separates values from subkeys and is left out when there are no
            // values.
            if (!values.empty()) text += "\n";
            for (const std::string& sub : reg.ListKeyNames()) {
                text += root + "\\";
                if (!reg.CurrentPath().empty()) text += ToUtf8(reg.CurrentPath()) + "\\";
                text += ToUtf8(sub) + "\n";
            }
            return;
        }

        // /s: the key and every key below it, depth first in name order.
        size_t matches = 0;
        // Paths still to visit, relative to the root. They stay in Windows-1252, as OpenKey needs
        // them, and are converted only when added to the text.
        std::vector<std::string> stack{reg.CurrentPath()};
        bool first = true;
        while (!stack.empty()) {
            std::string path = stack.back();
            stack.pop_back();
            TRegistry sub(key.root, platform::RegAccess::Read);
            // Inside the snapshot nothing vanishes: a key that cannot be opened
            // is damage.
            if (!sub.OpenKey("\\" + path, false))
                throw platform::ERegistryException("registry: the key " + Printable(path) +
                                                   " cannot be read");
            std::string full = root;
            if (!path.empty()) full += "\\" + path;
            if (oneValue) {
                // Keys without the value are passed over in silence. If no key has it, the command
                // still succeeds and reports 0 matches.
                if (std::optional<RegValue> v = sub.GetValue(valueName)) {
                    text += "\n" + ToUtf8(full) + "\n" + ValueLine(*v);
                    ++matches;
                }
            } else {
                // The starting key is not a match itself, but each key below it is, as is every
                // value. A key with two values and one subkey holding one value gives 2 + 1 + 1 =
                // 4.
                if (!first) ++matches;
                text += "\n" + ToUtf8(full) + "\n";
                for (const RegValue& v : sub.ListValues()) {
                    text += ValueLine(v);
                    ++matches;
                }
            }
            first = false;
            std::vector<std::string> children = sub.ListKeyNames();
            // Pushing in reverse makes the first child the next one popped, which keeps the
            // listing in the order of ListKeyNames.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(path.empty() ? *it : path + "\\" + *it);
        }
        text += "\nEnd of search: " + std::to_string(matches) + " match(es) found.\n";
    });
    // A failed read is reported before missing is looked at, so damage is not passed off as a key
    // that does not exist.
    if (!status.Ok()) {
        err << "ERROR: The registry could not be read (" << status.Message() << ").\n";
        return 1;
    }
    if (missing) {
        err << kNotFound;
        return 1;
    }
    out << text;
    return 0;
}

}  // namespace regtool
