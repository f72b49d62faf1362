// The product registry store: every persistent setting of the suite lies two key
// levels below HKEY_LOCAL_MACHINE\SOFTWARE\CrossWord Zemble, in a section key
// below a product key ("Tarvix" for the solver, "CDROM" for the medium).
//
// Each operation is self-contained: it opens its own accessor, walks the path one
// key at a time, reads or writes one value and releases everything. Readers never
// fail toward the caller (empty string, or the not-found sentinel); writers lose a
// failed write silently. Names and values are Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The not-found sentinel of the program that links this unit: -3454 in the solver
// and its tools, -4347 in the setup. Chosen per library target at build time.
#ifndef ZEMBLE_NOT_FOUND_SENTINEL
#define ZEMBLE_NOT_FOUND_SENTINEL (-3454)
#endif

namespace shared {

constexpr int32_t kNotFound = ZEMBLE_NOT_FOUND_SENTINEL;
// Below HKEY_LOCAL_MACHINE.
inline constexpr const char* kProductKey = "SOFTWARE\\CrossWord Zemble";
inline constexpr const char* ProductKey = kProductKey;

std::string ReadProductString(std::string_view product, std::string_view section,
                              std::string_view name);
void WriteProductString(std::string_view product, std::string_view section, std::string_view name,
                        std::string_view value);
int32_t ReadProductInteger(std::string_view product, std::string_view section,
                           std::string_view name);
void WriteProductInteger(std::string_view product, std::string_view section, std::string_view name,
                         int32_t value);

// Setup only: the default value of HKEY_CLASSES_ROOT\key\subkey, creating keys.
void WriteClassesDefault(std::string_view key, std::string_view subkey, std::string_view value);
// Setup only: HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Fonts, opened without
// creating; writes fileName under fontName only when that value is missing or empty.
void RegisterFont(std::string_view fontName, std::string_view fileName);

}  // namespace shared
