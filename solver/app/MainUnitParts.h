// What the main window's source files share (MainUnit*.cpp); no other unit uses it.
#pragma once

#include <QString>

namespace mainunit {

// The event queue is looked at no more often than this while a search runs or
// the last synonym page is sought.
inline constexpr int kPollIntervalMs = 20;

// The message when the dictionary files cannot be found, in a language.
QString NotFoundText(int language);

}  // namespace mainunit
