#pragma once
// 32 named layers. Defaults: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
// 5 "UI", 10 "Fix". Names are settable.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::LayerMask {

constexpr int kLayerCount = 32;
int NameToLayer(std::string_view name);  // -1 when no layer has that name
std::string LayerToName(int layer);      // empty for an unnamed or out-of-range layer
void SetLayerName(int layer, std::string name);
uint32_t GetMask(std::initializer_list<std::string_view> names);
constexpr uint32_t kEverything = 0xFFFFFFFFu;

}  // namespace engine::LayerMask
