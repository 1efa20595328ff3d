#pragma once
// Gears tie a property of a child to a controller of its parent: each page of the controller
// gives the child a visibility, position, size, scale, look (alpha, rotation, grayed,
// touchable), colour, text or icon. A property set by code while a page is selected becomes
// that page's value, so switching away and back keeps the change.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "uikit/geometry.h"

namespace uikit {

class GObject;
class Controller;

enum class GearType { Display, XY, Size, Scale, Look, Color, Text, Icon };
inline constexpr int kGearCount = 8;

struct GearValue {
    // XY / Size / Scale: x, y. Look: alpha, rotation, grayed (0/1), touchable (0/1). Color: rgba.
    glm::vec4 v{0};
    // Text / Icon.
    std::string s;
};

struct GearTweenDesc {
    bool enabled = false;
    float duration = 0.3f;
    engine::Ease ease = engine::kDefaultEase;
    float delay = 0;
};

struct Gear {
    GearType type = GearType::Display;
    std::string controller;  // a controller of the owner's parent, by name
    // Display: the pages on which the owner shows (by page name).
    std::vector<std::string> pages;
    // Value gears: the value per page name; other pages use `defaultValue` (the owner's value
    // when the gear was made, unless the package gives one).
    std::map<std::string, GearValue> values;
    GearValue defaultValue;
    GearTweenDesc tween;  // XY, Size, Scale and Look's alpha can move there over time
    engine::TweenId tweenId;
};

// The owner's current value of the gear's property.
GearValue ReadGearValue(const GObject& owner, GearType type);
// Applies the gear for the controller's selected page to its owner.
void ApplyGear(GObject& owner, Gear& gear, const Controller& c);

}  // namespace uikit
