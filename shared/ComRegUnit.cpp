#include "shared/ComRegUnit.h"

#include <exception>
#include <initializer_list>

#include "platform/Registry.h"

namespace shared {

namespace {

using platform::RegAccess;
using platform::RootKey;
using platform::TRegistry;

// Opens the path one key at a time, each relative to the one before; the first
// key that cannot be opened (or created) ends the walk.
bool WalkPath(TRegistry& reg, std::initializer_list<std::string_view> keys, bool canCreate) {
    for (std::string_view key : keys)
        if (!reg.OpenKey(key, canCreate)) return false;
    return true;
}

bool OpenSection(TRegistry& reg, std::string_view product, std::string_view section,
                 bool canCreate) {
    return WalkPath(reg, {"SOFTWARE", "CrossWord Zemble", product, section}, canCreate);
}

}  // namespace

// Readers ask for read access only: a user who may not write the tree still
// reads the installed settings.
std::string ReadProductString(std::string_view product, std::string_view section,
                              std::string_view name) {
    try {
        TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
        if (!OpenSection(reg, product, section, false)) return {};
        return reg.ReadString(name);
    } catch (const std::exception&) {
        return {};
    }
}

void WriteProductString(std::string_view product, std::string_view section, std::string_view name,
                        std::string_view value) {
    try {
        TRegistry reg(RootKey::LocalMachine);
        if (!OpenSection(reg, product, section, true)) return;
        reg.WriteString(name, value);
    } catch (const std::exception&) {
        // A setting that cannot be saved is not worth a message.
    }
}

int32_t ReadProductInteger(std::string_view product, std::string_view section,
                           std::string_view name, int32_t notFound) {
    try {
        TRegistry reg(RootKey::LocalMachine, RegAccess::Read);
        if (!OpenSection(reg, product, section, false)) return notFound;
        return reg.ReadInteger(name);
    } catch (const std::exception&) {
        return notFound;
    }
}

void WriteProductInteger(std::string_view product, std::string_view section, std::string_view name,
                         int32_t value) {
    try {
        TRegistry reg(RootKey::LocalMachine);
        if (!OpenSection(reg, product, section, true)) return;
        reg.WriteInteger(name, value);
    } catch (const std::exception&) {
    }
}

void WriteClassesDefault(std::string_view key, std::string_view subkey, std::string_view value) {
    try {
        TRegistry reg(RootKey::ClassesRoot);
        if (!WalkPath(reg, {key, subkey}, true)) return;
        reg.WriteString("", value);
    } catch (const std::exception&) {
    }
}

void RegisterFont(std::string_view fontName, std::string_view fileName) {
    try {
        TRegistry reg(RootKey::LocalMachine);
        if (!WalkPath(reg, {"SOFTWARE", "Microsoft", "Windows", "CurrentVersion", "Fonts"}, false))
            return;
        // A font the user or another program registered keeps its file.
        if (reg.ValueExists(fontName) && !reg.ReadString(fontName).empty()) return;
        reg.WriteString(fontName, fileName);
    } catch (const std::exception&) {
    }
}

}  // namespace shared
