// Sets or clears environment variables for one scope, and restores them after.
#pragma once

#include <stdlib.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Overwrites or clears each listed variable on construction, noting first what it held, and undoes
// this on destruction. An empty optional marks a variable that was unset, as distinct from one set
// to an empty string. Copying is barred because a second destructor would restore again.
class ScopedEnv {
  public:
    // nullptr clears a variable.
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = getenv(name);
            FSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Newest first, for a name listed twice: if X was a, then {X,b},{X,c} saves a and b, and
        // the undo sets b, then a.
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

}  // namespace testsupport
