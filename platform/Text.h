// Text at the boundary between the Windows-1252 logic and the UTF-8 world.
//
// Inside the engine and the platform interfaces every string is a sequence of
// Windows-1252 ("ANSI") bytes, as the dictionary format and the original ANSI
// system calls are. Everything that reaches a person or the host file system is
// Unicode. These functions are the one place where the two meet.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold becomes '?'
// and clears *ok (when given); malformed UTF-8 is treated the same way.
std::string Utf8ToAnsi(std::string_view utf8, bool* ok = nullptr);

// Windows-1252 to UTF-8. The five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control characters of the same value, so the conversion is lossless.
std::string AnsiToUtf8(std::string_view ansi);

// One Unicode code point to Windows-1252; returns -1 when it has no byte there.
int CodePointToAnsi(char32_t cp);
char32_t AnsiToCodePoint(unsigned char c);

// "ANSI upper case" of the Windows-1252 code page: a-z, the accented small letters
// (0xE0-0xFE except 0xF7 division sign) and š œ ž ÿ map to their capitals; ß (0xDF)
// and µ stay as they are. This is the only upper-casing the logic uses.
unsigned char AnsiUpper(unsigned char c);
std::string AnsiUpperCase(std::string_view s);
unsigned char AnsiLower(unsigned char c);
std::string AnsiLowerCase(std::string_view s);

// Case-insensitive comparison under AnsiUpper, as the sorted string lists and the
// registry names use: <0, 0, >0.
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// Text for an XML element or attribute: & < > " ' as entities.
std::string XmlEscape(std::string_view s);

}  // namespace platform
