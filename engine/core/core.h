#pragma once
// Everything of engine/core in one include, but for the component registry, which holds the
// whole JSON library: files that register components include it themselves.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/material.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/script.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
