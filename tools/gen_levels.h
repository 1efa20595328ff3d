#pragma once
// The 17 level layouts and their reference strokes, written by gen_content. Every layout has
// the same frame: the sealed launcher top left (mirrored on even layouts), a shaft under it and
// a gutter on the far side that both end in the pit, and a roof over the two power boxes with
// one mouth in it. Only a line from under the launcher to the mouth brings the balls in; the
// layouts differ in where the mouth is, how wide, and what stands on the way.
#include "tools/gen_fight_content.h"

namespace levelgen {

// Materials the layouts use (colours of the walls, gadgets and sign plates).
void WriteMaterials(const fightgen::Writer& write);
// Level/Level_1 .. Level/Level_17.
void WriteLayouts(const fightgen::Writer& write);

}  // namespace levelgen
