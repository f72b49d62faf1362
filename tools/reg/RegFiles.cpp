// reg export and reg import: the store to and from REGEDIT4 files.
#include <sys/stat.h>

#include "platform/HostFiles.h"
#include "tools/reg/RegCommon.h"
#include "tools/reg/Regedit4.h"

namespace regtool {

namespace {

using platform::RegDataType;
using platform::RegValue;
using platform::TRegistry;

// A REGEDIT4 file of ours is a few kilobytes; this leaves room for any registry
// and keeps /dev/zero or a runaway file from filling the memory.
constexpr size_t kMaxImportBytes = 64u << 20;

}  // namespace

// The whole text is built in memory from one snapshot and written only after the walk has
// succeeded, so a store that fails halfway leaves the target file alone.
int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("export", args, "y");
    if (o.positional.size() != 2) throw UsageError(SyntaxError("export", "give a key and a file"));
    KeyName key = ParseKey(o.positional[0]);
    const std::string& file = o.positional[1];
    struct stat st {};
    // lstat does not follow links, so a symbolic link counts as an existing file even when its
    // target is gone.
    if (!o.y && lstat(file.c_str(), &st) == 0) {
        err << "ERROR: The file " << file << " exists; pass /y to overwrite it.\n";
        return 1;
    }
    RequireSoundStore();

    std::string text = kRegedit4Header;
    // Names that a REGEDIT4 line cannot carry come only from stores written before
    // such names were refused. The export goes on without them, says so in the
    // file and on err, and still succeeds: a registry can always be saved.
    std::vector<std::string> skipped;
    // A missing key leaves the snapshot by a plain return, so the status stays Ok and this flag
    // alone carries the result.
    bool missing = false;
    const platform::Status status = platform::RegistrySnapshot([&] {
        TRegistry top(key.root, platform::RegAccess::Read);
        if (!top.OpenKey("\\" + key.path, false)) {
            missing = true;
            return;
        }
        const std::string root = platform::RootKeyName(key.root);
        // Holds the paths still to visit, relative to the root and without a leading backslash;
        // the empty path is the root itself. An explicit stack means deep trees need no recursion.
        std::vector<std::string> stack{top.CurrentPath()};
        while (!stack.empty()) {
            std::string path = stack.back();
            stack.pop_back();
            const std::string full = path.empty() ? root : root + "\\" + path;
            // The continue comes before the subkeys are listed, so everything below this key is
            // left out as well. A line break in the name would otherwise split the key line in the
            // file.
            if (HasControlCharacter(path)) {
                skipped.push_back("the key [" + Printable(full) + "] and all below it");
                text += "\n; skipped: the key [" + Printable(full) +
                        "], whose name holds a control character\n";
                continue;
            }
            TRegistry reg(key.root, platform::RegAccess::Read);
            // The path came from the same snapshot, so failing to open it is an error and not a
            // missing key. The exception ends the export.
            if (!reg.OpenKey("\\" + path, false))
                throw platform::ERegistryException("registry: the key " + Printable(full) +
                                                   " cannot be read");
            text += Regedit4KeyLine(full);
            for (const RegValue& v : reg.ListValues()) {
                // Only this value is left out; the key's other values and its subkeys are still
                // exported. Printable keeps the note on one line, since it writes a line break as
                // \x0A.
                if (HasControlCharacter(v.name)) {
                    skipped.push_back("the value \"" + Printable(v.name) + "\" of [" +
                                      Printable(full) + "]");
                    text += "; skipped: the value \"" + Printable(v.name) +
                            "\", whose name holds a control character\n";
                    continue;
                }
                text += Regedit4ValueLine(v);
            }
            std::vector<std::string> children = reg.ListKeyNames();
            // The last child is pushed first, so the first is popped next. With children A and B,
            // A and all below it are written before B.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back(path.empty() ? *it : path + "\\" + *it);
        }
    });
    // Tested before missing, which means something only when the snapshot ran to its end.
    if (!status.Ok()) {
        err << "ERROR: The registry could not be read (" << status.Message()
            << "); nothing was exported.\n";
        return 1;
    }
    if (missing) {
        err << kNotFound;
        return 1;
    }
    text += "\n";
    if (const platform::Status s = platform::WriteWholeFile(file, text); !s.Ok()) {
        err << "ERROR: Cannot write " << file << ": " << s.Message() << ".\n";
        return 1;
    }
    // The warnings come only after the file has been written, since before that nothing has been
    // exported at all.
    for (const std::string& what : skipped)
        err << "WARNING: Not exported: " << what
            << " (a name with a control character cannot be written to the file).\n";
    out << kDone;
    return 0;
}

// Reads and parses the whole file first, then applies the operations in file order inside one
// transaction, so a failure partway undoes the earlier ones.
int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("import", args, "");
    if (o.positional.size() != 1) throw UsageError(SyntaxError("import", "give one file"));
    const std::string& file = o.positional[0];
    // The size limit is handed to the reader. A file that cannot be read ends the command before
    // the store is opened.
    auto content = platform::ReadRegularFile(file, kMaxImportBytes);
    if (!content.Ok()) {
        err << "ERROR: Cannot read " << file << ": " << content.Message() << ".\n";
        return 1;
    }
    // The content is moved into the parser and must not be used after this line.
    std::vector<ImportOp> ops = ParseRegedit4(file, std::move(*content));
    RequireSoundStore();

    std::string failedAt;
    const platform::Status status = platform::RegistryTransaction([&] {
        // One object serves the whole list, because its open key is the state that links the
        // operations: values are set and deleted in the key that the latest OpenKey operation
        // opened. Reordering the operations would put values in other keys.
        TRegistry reg;
        for (const ImportOp& op : ops) {
            switch (op.kind) {
                case ImportOp::OpenKey:
                    // The root has to be set before the path is opened, as the path is relative to
                    // it and one file may use several roots.
                    reg.SetRootKey(op.root);
                    if (!reg.OpenKey("\\" + op.path, true)) {
                        // Noted before the throw, so that the message below can name the key.
                        failedAt = std::string(platform::RootKeyName(op.root)) + "\\" + op.path;
                        throw platform::ERegistryException("the key cannot be created");
                    }
                    break;
                case ImportOp::DeleteKey: {
                    // A separate object does the deletion, so the key open in reg stays the
                    // current one for the operations that follow.
                    TRegistry del(op.root);
                    del.DeleteKey("\\" + op.path);  // a key that is not there is deleted
                    break;
                }
                case ImportOp::SetValue:
                    if (op.type == RegDataType::String)
                        reg.WriteString(op.name, op.data);
                    else if (op.type == RegDataType::Integer)
                        reg.WriteInteger(op.name, op.integer);
                    else
                        reg.WriteBinary(op.name, op.data);
                    break;
                case ImportOp::DeleteValue:
                    // The result is ignored, so deleting a value that does not exist does not stop
                    // the import.
                    reg.DeleteValue(op.name);
                    break;
            }
        }
    });
    if (!status.Ok()) {
        err << "ERROR: The registry could not be written";
        // The key name is preferred to the status text, which would only say that a key cannot be
        // created. Printable converts the stored Windows-1252 name and escapes control characters.
        if (!failedAt.empty())
            err << " (key " << Printable(failedAt) << ")";
        else if (!status.Message().empty())
            err << " (" << status.Message() << ")";
        err << "; nothing was imported.\n";
        return 1;
    }
    out << kDone;
    return 0;
}

}  // namespace regtool
