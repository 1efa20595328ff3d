/*
 * Holds one material's settings as public fields plus private maps keyed by property name. Setters
 * insert or overwrite without checking that the shader knows the name, and lookups never insert,
 * so HasProperty is true only for names that were stored.
 */
#pragma once
// Material data: a shader name, colour, main texture, int / float / colour properties, keywords
// and a render queue (-1 = the shader's own). The renderer interprets them.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Material {
  public:
    std::string name;
    std::string shader = "Standard";
    std::string mainTexture;  // resource path, empty = none
    int renderQueue = -1;

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    Color GetColor(const std::string& prop) const;
    void SetColor(const std::string& prop, Color c) { colors_[prop] = c; }
    int GetInt(const std::string& prop) const;
    // A float of the same name stays in its own map: after SetFloat("x", 2.5) and SetInt("x", 1),
    // GetInt gives 1 and GetFloat still gives 2.5.
    void SetInt(const std::string& prop, int v) { ints_[prop] = v; }
    float GetFloat(const std::string& prop) const;
    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    bool HasProperty(const std::string& prop) const;
    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
    const std::set<std::string>& keywords() const { return keywords_; }
    const std::map<std::string, int>& ints() const { return ints_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

  private:
    // A new material starts opaque white, all four channels 1. Without this entry color() would
    // return the all-zero fallback.
    std::map<std::string, Color> colors_{{"_Color", Color(1)}};
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    // A sorted set, so enabling a keyword twice changes nothing and iteration order does not
    // depend on the order of the calls.
    std::set<std::string> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
