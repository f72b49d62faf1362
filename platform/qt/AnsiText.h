// The one pair of conversions between the windows' QString and the Windows-1252
// text of the engine and the platform layer.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/Text.h"

inline QString AnsiToQString(std::string_view ansi) {
    return QString::fromStdString(platform::AnsiToUtf8(ansi));
}

// A character that Windows-1252 lacks becomes '?'.
inline std::string QStringToAnsi(const QString& text) {
    return platform::Utf8ToAnsi(text.toStdString());
}
