#pragma once
// UI packages: JSON files of components and images, added by name and instantiated by
// resource name.
//
//   UIPackage::AddPackage("GamePackage");             // assets/UI/GamePackage.json, once
//   GObject* o = UIPackage::CreateObject("GamePackage", "GameCom");
//
// A package that does not exist, a component it does not hold and malformed JSON give null
// (or nothing) and one log line naming the package, component and child. Problems inside a
// package (an unknown type, a bad value) are logged once when it is added, naming package,
// component and child, and the faulty piece is left out.
//
// ============================================================================================
// File format (assets/UI/<Package>.json)
// ============================================================================================
// {
//   "images": {                      // image resources, by name
//     "gem":   { "texture": "UI/Art/gem", "w": 96, "h": 96 },  // a PNG by resource path
//                                        // (assets/Resources/UI/Art/gem.png)
//     "panel": { "texture": "UI/Art/panel", "scale9": [24, 24, 24, 24] },  // nine-slice
//     "pill":  { "color": "#3a3f55", "radius": 40, "w": 200, "h": 80 }  // a solid rounded rect
//   },
//   "components": {                  // components, by resource name
//     "GameCom": {
//       "size": [1080, 1920],        // or "w" / "h"
//       "extension": "button",       // optional: button | list | progress | component (the
//                                    // class made)
//       "opaque": false,             // catch touches on the empty area (default: buttons
//                                    // and lists yes, other components no)
//       "clip": false,               // clip children to the box
//       "mask": "m",                 // the child (a graph or an image) whose shape the other
//                                    // children show through; it is not drawn itself
//       "reversedMask": false,       // true: they show everywhere but inside it (a hole)
//       "controllers": [ { "name": "c1", "pages": ["on", "off"], "selected": 0 } ],
//       "children": [ ...nodes, drawn in this order... ],
//       "transitions": [ ...see below... ],
//       ...fields of its extension kind (of every extension kind when it names none)
//     }
//   }
// }
//
// Nodes (children). Every node has "type" and "name"; common fields:
//   "x", "y"                 position (top-left corner in the parent; the pivot with "anchor")
//   "w", "h" or "size"       size (components default to their resource's size)
//   "pivot": [0.5, 0.5]      centre of scale and rotation; "anchor": true makes x / y name it
//   "scale": [sx, sy] or s   "rotation": degrees   "alpha": 0..1
//   "visible", "touchable", "grayed": booleans      "sortingOrder": int
//   "group": "name"          membership of a group node among the siblings
//   "gears": [...]           per-page properties (below)
//   "relations": {"x": ..., "y": ...}   how it follows its parent's resizes (relation.h):
//                            x: left | center | right | stretch, y: top | middle | bottom |
//                            stretch (default left / top: it stays where it is)
// Each "type" and the fields it takes is one row of the kind table (object_kinds.cpp).
// Component kinds (those with children) also take
//   "src"                    a component resource ("Res", "Pkg/Res" or "ui://Pkg/Res") to
//                            build from; a "component" whose resource has an "extension"
//                            becomes that class
//   inline "children", "controllers", "transitions", "opaque", "clip", "mask", "reversedMask"
// A field that the node's type does not take is one log line and is ignored. Extension
// fields may also sit on the component resource, as defaults for every use.
//
// Colours: "#rrggbb", "#rrggbbaa" or [r, g, b, a] in 0..1.
//
// Controllers: "pages" is a list of names or a count (pages "0", "1", ...); "selected" is a
// page index or name.
//
// Gears (on a node; pages and value keys are page names or indices of the parent's
// controller):
//   { "type": "display", "controller": "c1", "pages": ["on"] }        // visible on these pages
//   { "type": "xy", "controller": "c1", "values": { "on": [10, 20], "off": [10, 400] },
//     "default": [0, 0], "tween": { "duration": 0.3, "ease": "OutQuad", "delay": 0 } }
//   types xy, size, scale: [x, y];  look: { "alpha", "rotation", "grayed", "touchable" };
//   color: a colour;  text, icon: a string.  Pages without a value use "default", or the
//   node's own value.
//
// Transitions:
//   { "name": "t0", "autoPlay": false, "autoPlayTimes": 1, "autoPlayDelay": 0,
//     "items": [
//       { "time": 0, "target": "n1", "type": "xy", "from": [0, 0], "to": [0, -200],
//         "duration": 0.5, "ease": "OutQuad", "relative": false, "repeat": 0, "yoyo": false },
//       { "time": 0.5, "target": "n1", "type": "alpha", "value": 0 },   // an instant key
//       { "time": 0.2, "target": "n2", "type": "transition", "transition": "show", "times": 1 }
//     ] }
//   types: xy, size, scale, pivot ([x, y]), alpha, rotation (number), visible (bool),
//   color (colour), transition (plays a child's transition). "target" empty or absent: the
//   component itself. Eases are the engine's names ("Linear", "OutQuad", "InOutBack"...).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uikit {

class GObject;
// The parsed resources (package_desc.h): only declared here, since most callers add packages
// and create objects, and the descriptions bring the JSON library with them.
struct ComponentDesc;
struct ImageResDesc;

class UIPackage {
  public:
    UIPackage();
    ~UIPackage();
    // "GamePackage" (looked up as UI/GamePackage.json) or a path "UI/GamePackage" under the
    // package root. Adding a package twice returns the one already added. Null plus a log
    // line when the file is missing or malformed.
    static UIPackage* AddPackage(const std::string& nameOrPath);
    static UIPackage* GetByName(std::string_view name);
    static void RemovePackage(std::string_view name);
    static void RemoveAllPackages();
    static std::vector<std::string> packageNames();

    // A new object of the component (or image) `resName`; null plus a log line when the
    // package is not added or has no such resource.
    static GObject* CreateObject(std::string_view pkgName, std::string_view resName);
    // "ui://Package/Resource".
    static GObject* CreateObjectFromURL(std::string_view url);
    static std::string GetItemURL(std::string_view pkgName, std::string_view resName);
    // Splits "ui://Pkg/Res" (or "Pkg/Res"); false when it is neither.
    static bool ParseURL(std::string_view url, std::string& pkg, std::string& res);

    // The folder package paths are relative to (default: the asset folder, the parent of the
    // engine's resource root).
    static void SetRoot(std::string dir);
    static std::string Root();

    const std::string& name() const { return name_; }
    const ComponentDesc* FindComponent(std::string_view res) const;
    const ImageResDesc* FindImage(std::string_view res) const;
    std::vector<std::string> componentNames() const;

  private:
    friend class PackageParser;
    friend class PackageBuilder;
    std::string name_;
    std::map<std::string, std::unique_ptr<ComponentDesc>, std::less<>> components_;
    std::map<std::string, std::unique_ptr<ImageResDesc>, std::less<>> images_;
};

// The packages of one engine (held by its UI service).
class PackageStore {
  public:
    UIPackage* Find(std::string_view name) const;
    UIPackage* Add(std::unique_ptr<UIPackage> pkg);
    void Remove(std::string_view name);
    void Clear() { packages_.clear(); }
    std::vector<std::string> names() const;

    std::string root;    // empty: the default
    int buildDepth = 0;  // nesting of builds in progress (resources in resources)
    // The component resources being built, outermost first: one met again includes itself.
    std::vector<const ComponentDesc*> building;

  private:
    std::map<std::string, std::unique_ptr<UIPackage>, std::less<>> packages_;
};

}  // namespace uikit
