// The registry keys of the suite: everything the uninstaller may change in the
// registry lies in one of them, and the planner and the run that carries a plan
// out ask the same list.
#pragma once

#include <string>
#include <vector>

#include "platform/Registry.h"

namespace uninst {

struct OwnedKey {
    platform::RootKey root;
    std::string key;
    bool registration;  // the uninstall registration: it goes last
};
const std::vector<OwnedKey>& OwnedKeys();
// key is owned or lies below it (without regard to case).
bool KeyInside(const std::string& key, const std::string& owned);

}  // namespace uninst
