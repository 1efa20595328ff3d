/*
 * Holds one program-wide table of layer names, indexed by layer number, and translates between
 * names, numbers and bit masks. The defaults are filled in during static initialisation.
 */
#include "engine/core/layers.h"

#include <array>

#include "engine/core/log.h"

namespace engine::LayerMask {
namespace {
std::array<std::string, kLayerCount> g_names;
}

void ResetDefaults() {
    g_names = {};
    g_names[0] = "Default";
    g_names[1] = "TransparentFX";
    g_names[2] = "Ignore Raycast";
    g_names[4] = "Water";
    g_names[5] = "UI";
    g_names[10] = "Fix";
}

namespace {
// Must stay below g_names: statics in one source file are constructed in order, and this
// constructor writes to the table.
struct Init {
    Init() { ResetDefaults(); }
} g_init;
}  // namespace

int NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (g_names[i] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return g_names[layer];
}

void SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Warn("layers: layer {} out of range 0..31", layer);
        return;
    }
    g_names[layer] = std::move(name);
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. "Water" and "UI" at their default numbers give 16 | 32 = 48.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

}  // namespace engine::LayerMask
