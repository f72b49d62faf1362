// reg: dispatch of the five verbs, usage, and the failures they share.
#include "tools/reg/RegTool.h"

#include <cerrno>
#include <cstring>

#include "tools/reg/RegCommon.h"

namespace regtool {

namespace {

void Usage(std::ostream& out) {
    out << "REG Operation [Parameter List]\n"
           "\n"
           "  REG QUERY  KEY [/v NAME | /ve] [/s]\n"
           "  REG ADD    KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_BINARY] [/d DATA] [/f]\n"
           "  REG DELETE KEY [/v NAME | /ve | /va] /f\n"
           "  REG EXPORT KEY FILE [/y]\n"
           "  REG IMPORT FILE\n"
           "\n"
           "KEY is ROOT\\SubKey, ROOT one of HKLM, HKCU, HKCR (or HKEY_LOCAL_MACHINE,\n"
           "HKEY_CURRENT_USER, HKEY_CLASSES_ROOT). FILE is a REGEDIT4 text file.\n"
           "Return code: 0 on success, 1 on failure.\n";
}

// Turns exceptions into exit codes. The verbs receive args with the verb still at index 0. A
// UsageError prints as it stands, because its throwers put "ERROR: " into the text, while a
// registry exception gets that prefix here. Other exception types pass through to the caller.
int Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) {
            err << "ERROR: Invalid syntax.\n";
            Usage(err);
            return 1;
        }
        std::string verb = Upper(args[0]);
        if (verb == "/?" || verb == "-?" || verb == "/H" || verb == "--HELP") {
            Usage(out);
            return 0;
        }
        // Catches "add /?". With more words on the line, "/?" reaches the verb as an ordinary
        // argument.
        if (args.size() == 2 && (args[1] == "/?" || args[1] == "-?")) {
            Usage(out);
            return 0;
        }
        if (verb == "QUERY") return Query(args, out, err);
        if (verb == "ADD") return Add(args, out, err);
        if (verb == "DELETE") return Delete(args, out, err);
        if (verb == "EXPORT") return Export(args, out, err);
        if (verb == "IMPORT") return Import(args, out, err);
        err << "ERROR: Invalid operation \"" << args[0]
            << "\"; use QUERY, ADD, DELETE, EXPORT or IMPORT.\n";
        return 1;
    } catch (const UsageError& e) {
        err << e.what() << "\n";
        return 1;
    } catch (const platform::ERegistryException& e) {
        err << "ERROR: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

// Call this before a verb's first output or write, because the message promises that nothing was
// done. The throw ends the verb, and Dispatch prints the text and returns 1.
void RequireSoundStore() {
    const platform::Status sound = platform::CheckRegistry();
    if (!sound.Ok())
        throw UsageError("ERROR: The registry store is damaged or unreadable (" + sound.Message() +
                         "); nothing was done.");
}

int RunReg(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int code = Dispatch(args, out, err);
    // What was printed must have arrived: a full disk or a closed pipe is a failure,
    // as it is for grep.
    errno = 0;
    // Buffered text may not have been written yet. Flushing brings a write failure into the stream
    // state while the exit code can still change.
    out.flush();
    if (!out) {
        // Saved first, since writing to err may itself change errno.
        const int why = errno;
        err << "ERROR: The output could not be written";
        if (why != 0) err << ": " << std::strerror(why);
        err << ".\n";
        // Replaces even a 0 from a verb that did its work.
        code = 1;
    }
    return code;
}

}  // namespace regtool
