#pragma once
// Everything of engine/text in one include.
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/install_text.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_system.h"
#include "engine/core/utf16.h"
#include "engine/core/utf8.h"
#include "engine/text/world_text.h"
