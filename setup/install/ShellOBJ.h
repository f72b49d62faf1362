// Shortcuts as the setup makes them: the shell's link object, filled with the
// target, the description and the working folder and persisted to the link
// file, plus the desktop entry that shows the shortcut in the desktop's menu.
#pragma once

#include <cstdint>
#include <string>

namespace setup {

// CO_E_NOTINITIALIZED: a link object asked for before COM was started.
constexpr int32_t kCoENotInitialized = static_cast<int32_t>(0x800401F0u);

// COM start for this thread (apartment model). Once is enough; later calls
// report S_FALSE (1), as the system does.
int32_t CoInitialize();
// Forgets the start again (tests, so each begins as a fresh program does).
void CoUninitialize();

// Creates the link: the link object's result when it cannot be had, else the
// save's result (success when not negative). Setting the path, description and
// working folder may fail without stopping the save, as with the shell's
// object. A link path of 260 characters or more does not fit the shell's
// buffer and is refused. A saved link also gets its desktop entry; an entry
// that cannot be written leaves the result alone and is told in *entryWritten.
int32_t CreateShellLink(const std::string& target, const std::string& linkFile,
                        const std::string& description, const std::string& workingDir,
                        bool* entryWritten = nullptr);

}  // namespace setup
