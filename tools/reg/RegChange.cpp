// reg add and reg delete.
#include "tools/reg/RegCommon.h"

namespace regtool {

namespace {

using platform::RegDataType;
using platform::TRegistry;

// REG_DWORD data: decimal or 0x hexadecimal, 0 to 4294967295.
std::optional<uint32_t> ParseDword(const std::string& text) {
    // The prefix is cut off only when a character follows it, so a bare "0x" keeps its x and fails
    // in the loop below.
    std::string digits = text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        base = 16;
    }
    // Ten characters are enough for 4294967295 and keep the 64-bit sum from overflowing, since ten
    // hex digits stay below 2^40. Leading zeros count too: 00000000001 has eleven digits and is
    // refused.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int d = HexDigit(c);
        // HexDigit knows a to f, so the base check is what refuses them in a decimal number: 'a'
        // gives 10, which is not below 10.
        if (d < 0 || d >= base) return std::nullopt;
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(value);
}

}  // namespace

// Names, type and data are all checked and converted before the store is touched, so bad input
// throws while nothing has been written. Key and value are then written in one transaction.
int Add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("add", args, "v ve t d f");
    if (o.positional.size() != 1) throw UsageError(SyntaxError("add", "give one key"));
    KeyName key = ParseKey(o.positional[0]);
    RequireWritableName(key.path, "key name");

    // With none of the four options only the key is made. /t or /d without /v writes the default
    // value, whose name is the empty string, just as /ve does.
    const bool writesValue = o.v || o.ve || o.t || o.d;
    const std::string name = o.v ? ToAnsi(*o.v, "The value name") : std::string();
    RequireWritableName(name, "value name");
    RegDataType type = RegDataType::String;
    if (o.t) {
        std::string t = Upper(*o.t);
        if (t == "REG_SZ")
            type = RegDataType::String;
        else if (t == "REG_DWORD")
            type = RegDataType::Integer;
        else if (t == "REG_BINARY")
            type = RegDataType::Binary;
        else
            throw UsageError("ERROR: Invalid type \"" + *o.t +
                             "\"; this registry stores REG_SZ, REG_DWORD and REG_BINARY.");
    }
    // Without /d these initial values are what is written: an empty string, 0, or no bytes.
    std::string data;
    int32_t integer = 0;
    if (type == RegDataType::String) {
        data = o.d ? ToAnsi(*o.d, "The data") : std::string();
    } else if (type == RegDataType::Integer) {
        if (o.d) {
            std::optional<uint32_t> n = ParseDword(*o.d);
            if (!n)
                throw UsageError("ERROR: Invalid REG_DWORD data \"" + *o.d +
                                 "\": give a number from 0 to 4294967295 (decimal or 0x hex).");
            // The number is passed on as a signed integer with the same 32 bits, so 4294967295
            // becomes -1; reg query casts it back to unsigned for printing.
            integer = static_cast<int32_t>(*n);
        }
    } else if (o.d) {
        const std::string& hex = *o.d;
        // Two digits make one byte. The even length also keeps hex[i + 1] in the loop below inside
        // the string.
        if (hex.size() % 2 != 0)
            throw UsageError("ERROR: Invalid REG_BINARY data: give an even number of hex digits.");
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0)
                throw UsageError("ERROR: Invalid REG_BINARY data: only hex digits are allowed.");
            // The first digit is the high half: "1f" gives 1 * 16 + 15 = 31.
            data += static_cast<char>(hi * 16 + lo);
        }
    }

    RequireSoundStore();
    // Set when the value is there and /f was not given, to tell that refusal from a failing store,
    // as both leave the transaction by an exception.
    bool exists = false;
    const platform::Status status = platform::RegistryTransaction([&] {
        TRegistry reg(key.root);
        if (!reg.OpenKey("\\" + key.path, true))
            throw platform::ERegistryException("the key cannot be created");
        if (!writesValue) return;
        if (reg.ValueExists(name) && !o.f) {
            exists = true;
            throw platform::ERegistryException("exists");
        }
        if (type == RegDataType::String)
            reg.WriteString(name, data);
        else if (type == RegDataType::Integer)
            reg.WriteInteger(name, integer);
        else
            reg.WriteBinary(name, data);
    });
    // Tested before the status, which is not Ok in this case either and would report a write
    // failure.
    if (exists) {
        err << "ERROR: The value " << (name.empty() ? "(Default)" : "\"" + ToUtf8(name) + "\"")
            << " of " << ToUtf8(key.Full()) << " exists already; pass /f to overwrite it.\n";
        return 1;
    }
    if (!status.Ok()) {
        err << "ERROR: The registry could not be written (" << status.Message()
            << "); nothing was changed.\n";
        return 1;
    }
    out << kDone;
    return 0;
}

// Deletes one value (/v or /ve), all values of the key (/va), or, with none of these, the key
// itself. Without /f it stops before the store is opened.
int Delete(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o = ParseOptions("delete", args, "v ve va f");
    if (o.positional.size() != 1) throw UsageError(SyntaxError("delete", "give one key"));
    KeyName key = ParseKey(o.positional[0]);
    const std::string name = o.v ? ToAnsi(*o.v, "The value name") : std::string();
    if (!o.f) {
        err << "ERROR: reg delete would ask for confirmation, which cannot be given here; pass /f "
               "to delete.\n";
        return 1;
    }
    // ParseKey leaves the path empty for a bare root and for a root followed only by backslashes.
    // Deleting values directly under a root is still allowed.
    if (!o.v && !o.ve && !o.va && key.path.empty()) {
        err << "ERROR: A root key cannot be deleted.\n";
        return 1;
    }
    RequireSoundStore();
    bool missing = false;
    const platform::Status status = platform::RegistryTransaction([&] {
        TRegistry reg(key.root);
        // Passing false means the key is not created, so a mistyped name is reported as not found.
        if (!reg.OpenKey("\\" + key.path, false)) {
            missing = true;
            throw platform::ERegistryException("missing");
        }
        if (o.v || o.ve) {
            if (!reg.DeleteValue(name)) {
                // A failed deletion has two meanings: if the value does not exist it is reported
                // as not found, and if it is still there as a write failure.
                missing = !reg.ValueExists(name);
                throw platform::ERegistryException("the value cannot be deleted");
            }
        } else if (o.va) {
            // One value that cannot be deleted throws, which gives up the whole transaction
            // instead of leaving part of the values deleted.
            for (const platform::RegValue& value : reg.ListValues())
                if (!reg.DeleteValue(value.name))
                    throw platform::ERegistryException("a value cannot be deleted");
        } else {
            reg.CloseKey();
            if (!reg.DeleteKey("\\" + key.path))
                throw platform::ERegistryException("the key cannot be deleted");
        }
    });
    // The not-found case also threw, so it must be picked out before the general status test.
    if (missing) {
        err << kNotFound;
        return 1;
    }
    if (!status.Ok()) {
        err << "ERROR: The registry could not be written (" << status.Message()
            << "); nothing was changed.\n";
        return 1;
    }
    out << kDone;
    return 0;
}

}  // namespace regtool
