#pragma once
// The five window layers and the sorting order each gives a window.
namespace game {

enum class WndLayer { Bottom = 0, Midle = 1, Top = 2, Tip = 3, Guide = 4 };

// The sorting order of `layer`; -1 for a value outside the five layers.
int LayerSortingOrder(WndLayer layer);

constexpr int kTopSortingOrder = 500;

}  // namespace game
