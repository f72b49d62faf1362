// The toolbar's and the Search buttons' glyphs: the desktop theme's icons where the
// theme has them, else drawn here in the sizes a toolbar needs.
#pragma once

#include <QIcon>

namespace mainunit {

QIcon FontGlyph();
QIcon PrintGlyph();
// Two glyphs: the synonyms panel shown (On) and hidden (Off).
QIcon SynonymsGlyph();
QIcon SearchTypeGlyph();
QIcon FindGlyph();
QIcon HelpGlyph();

}  // namespace mainunit
