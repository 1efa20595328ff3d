#pragma once
// Display formatting (numbers with units, times), list helpers, and the switch of a material
// between the standard shader's four rendering modes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/material.h"
#include "engine/core/random.h"

namespace game {

class ToolsManager : public engine::Service {
  public:
    enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

    explicit ToolsManager(engine::Engine&) {}
    static ToolsManager& Instace();

    // `_target` in decimal, filled on the left with `_formatStr` up to `_cout` digits.
    // Negative numbers are returned unpadded.
    std::string NumberFormatString(int _target, int _cout, const std::string& _formatStr) const;
    // "mm:ss" (hours dropped); negative times read as 0.
    std::string GetElapsedFormatT(int elapsed) const;
    // "hh:mm:ss"; negative times read as 0.
    std::string GetElapsedFormat(int elapsed) const;
    // Compact number with a unit letter (K, W, B, M, Q by their divisors).
    std::string NumberUnit(int64_t num) const;

    template <class T>
    std::vector<T> ArrToList(const std::vector<T>& arr) const {
        return arr;
    }
    // Puts the list in a random order with the shared generator (a proper shuffle).
    template <class T>
    std::vector<T>& SortList(std::vector<T>& arr) const {
        engine::Random::Shuffle(arr);
        return arr;
    }

    void SetMaterialRenderingMode(engine::Material& material, RenderingMode renderingMode) const;
};

}  // namespace game
