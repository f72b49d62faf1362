// The product registry store: every persistent setting of the suite lies two key
// levels below HKEY_LOCAL_MACHINE\SOFTWARE\CrossWord Zemble, in a section key
// below a product key ("Tarvix" for the solver, "CDROM" for the medium).
//
// Each operation is self-contained: it opens its own accessor, walks the path one
// key at a time, reads or writes one value and releases everything. Readers never
// fail toward the caller (empty string, or the caller's not-found value); writers
// lose a failed write silently. Names and values are Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

// What an integer read answers when the value cannot be read: each program has
// its own, and passes it where it reads.
constexpr int32_t kSolverNotFound = -3454;  // the solver and its tools
constexpr int32_t kSetupNotFound = -4347;   // the setup
// Below HKEY_LOCAL_MACHINE.
inline constexpr const char* kProductKey = "SOFTWARE\\CrossWord Zemble";
inline constexpr const char* ProductKey = kProductKey;

std::string ReadProductString(std::string_view product, std::string_view section,
                              std::string_view name);
void WriteProductString(std::string_view product, std::string_view section, std::string_view name,
                        std::string_view value);
// The value, or notFound when a key or the value is missing, the value is not an
// integer, or any other error occurs.
int32_t ReadProductInteger(std::string_view product, std::string_view section,
                           std::string_view name, int32_t notFound);
void WriteProductInteger(std::string_view product, std::string_view section, std::string_view name,
                         int32_t value);

// Setup only: the default value of HKEY_CLASSES_ROOT\key\subkey, creating keys.
void WriteClassesDefault(std::string_view key, std::string_view subkey, std::string_view value);
// Setup only: HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Fonts, opened without
// creating; writes fileName under fontName only when that value is missing or empty.
void RegisterFont(std::string_view fontName, std::string_view fileName);

}  // namespace shared
