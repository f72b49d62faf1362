/*
 * Lists the registry keys that belong to the suite and tests whether a key falls under one of
 * them, which together limit how far PruneEmptyKeys may climb.
 */
#include "setup/uninst/OwnedKeys.h"

#include "platform/Text.h"
#include "setup/install/InstallRecords.h"
#include "setup/install/Manifest.h"
#include "shared/ComRegUnit.h"

namespace uninst {

using platform::RootKey;

const std::vector<OwnedKey>& OwnedKeys() {
    static const std::vector<OwnedKey> keys = {{RootKey::LocalMachine, shared::kProductKey, false},
                                               {RootKey::ClassesRoot, setup::BuilderProgId, false},
                                               {RootKey::ClassesRoot, setup::DrawerProgId, false},
                                               {RootKey::LocalMachine, setup::kUninstallKey, true}};
    return keys;
}

bool KeyInside(const std::string& key, const std::string& owned) {
    // The backslash test rules out a mere common beginning: with A\B owned, A\B\C lies inside and
    // A\BC does not.
    return platform::AnsiSameText(key, owned) ||
           (key.size() > owned.size() && key[owned.size()] == '\\' &&
            platform::AnsiSameText(key.substr(0, owned.size()), owned));
}

}  // namespace uninst
