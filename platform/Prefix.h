// The prefix: the directory that holds this machine's Windows view of itself.
//
//   <prefix>/registry.db      the registry store
//   <prefix>/dosdevices/c:    symlink to ../drive_c
//   <prefix>/dosdevices/z:    symlink to /
//   <prefix>/drive_c/         the C: drive
//   <prefix>/version          the Windows version record (optional)
//
// The prefix is $ZEMBLE_PREFIX, or $XDG_DATA_HOME/crossword-zemble
// (~/.local/share/crossword-zemble) when that is unset. It is created on first use.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Host path (UTF-8) of the prefix directory, without a trailing slash. Creates the
// directory, dosdevices/ with c: and z:, and drive_c/ when they are missing. The
// environment is read on every call so that tests can switch prefixes.
std::string PrefixDir();

// The prefix as PrefixDir last found it whole in this thread, without looking
// again; nullopt when PrefixDir has not been asked yet or the prefix chosen has
// changed since. For a caller that looks at something inside the prefix anyway
// and falls back to PrefixDir when that is missing.
std::optional<std::string> KnownPrefixDir();

// The user's XDG base folders (host paths, no trailing slash): $XDG_DATA_HOME or
// ~/.local/share, $XDG_CONFIG_HOME or ~/.config. A relative value is ignored, as
// the XDG rules say. Read on every call; nothing is created.
std::string XdgDataHome();
std::string XdgConfigHome();

// The system's data folders, in the order they are searched: the absolute entries
// of $XDG_DATA_DIRS (a colon-separated list), or /usr/local/share and /usr/share
// when it is unset or empty. Host paths without a trailing slash; a relative entry
// is ignored and a repeated one counts once. Read on every call.
std::vector<std::string> XdgDataDirs();

}  // namespace platform
