// The 25 × 25 glyphs of the indent grids, drawn with the painter from what a cell's code says: a
// sun for a regular indent (hollow when one per day), a "V" with a dot on each arm for a cluster (a
// fork on a base line when it may not span a recess), a red square frame for a constraint, an olive
// shade for a group class or resource, a grey outer frame for a proxy indent and a dotted frame
// while the indent is being edited.
#pragma once

#include <QPixmap>

#include "core/indents/indent_grid.h"

namespace tavrel::app {

inline constexpr int kGlyphSize = 25;

QPixmap indentGlyph(const indents::GlyphTraits& traits);

}  // namespace tavrel::app
