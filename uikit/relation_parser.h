#pragma once
// Reads the "relations" field of a package node (see package.h):
//   "relations": { "x": "left" | "center" | "right" | "stretch",
//                  "y": "top" | "middle" | "bottom" | "stretch" }
// A missing axis stays at left / top.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "uikit/relation.h"

namespace uikit {

// The problems found, one line of text each (the caller names package, component and child);
// an axis with a bad value keeps its default, the rest is read.
std::vector<std::string> ParseRelation(const nlohmann::json& value, Relation& out);

}  // namespace uikit
