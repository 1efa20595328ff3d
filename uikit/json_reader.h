#pragma once
// Typed reads of a UI package's JSON. Every problem is one log line naming the package, the
// component and the child, and counts towards problems(). A read that fails leaves its output
// as it was, so the faulty piece keeps its default and the rest still loads. Nothing here
// throws: every value is checked for its type and range before it is taken.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/json_fields.h"
#include "engine/render/texture.h"
#include "engine/tween/ease.h"
#include "uikit/geometry.h"
#include "uikit/gimage.h"
#include "uikit/text_layout.h"

namespace uikit {

using engine::Json;

// Where in a package a problem sits.
struct JsonWhere {
    std::string component;
    std::string child;
};

class JsonReader {
  public:
    explicit JsonReader(std::string packageName) : pkg_(std::move(packageName)) {}

    const std::string& package() const { return pkg_; }
    int problems() const { return problems_; }
    void Problem(const JsonWhere& w, const std::string& what);
    // One problem per key of the object `j` that is not among `allowed`.
    void CheckKeys(const Json& j, const JsonWhere& w, std::span<const std::string_view> allowed);
    void CheckKeys(const Json& j, const JsonWhere& w,
                   std::initializer_list<std::string_view> allowed) {
        CheckKeys(j, w, std::span<const std::string_view>(allowed.begin(), allowed.size()));
    }
    // Whether the object `j` has `key` (noted like every read below).
    bool Has(const Json& j, std::string_view key);

    // Reads of an optional key: true when it is absent or read; false (and a problem) when it
    // is present with the wrong type or out of range.
    bool Num(const Json& j, const char* key, float& out, const JsonWhere& w);
    bool Int(const Json& j, const char* key, int& out, const JsonWhere& w);
    bool Bool(const Json& j, const char* key, bool& out, const JsonWhere& w);
    bool Str(const Json& j, const char* key, std::string& out, const JsonWhere& w);
    bool V2(const Json& j, const char* key, Vec2& out, const JsonWhere& w,
            bool allowScalar = false);
    bool Col(const Json& j, const char* key, Color& out, const JsonWhere& w);
    template <class E>
    bool Enum(const Json& j, const char* key, E& out, const JsonWhere& w,
              std::initializer_list<std::pair<const char*, E>> names);
    // Set only when the key is present and valid.
    template <class T>
    bool Opt(const Json& j, const char* key, std::optional<T>& out, const JsonWhere& w);
    template <class E>
    bool OptEnum(const Json& j, const char* key, std::optional<E>& out, const JsonWhere& w,
                 std::initializer_list<std::pair<const char*, E>> names);
    // Calls `each` for every item of the list at `key`; a problem when it is not a list.
    template <class F>
    void EachOf(const Json& j, const char* key, const JsonWhere& w, F&& each);

    // Pieces several kinds share.
    void Scale9(const Json& j, std::optional<glm::vec4>& out, const JsonWhere& w);
    // "w", "h" and "size" ("size" wins); set only when one of them is present.
    void Size(const Json& j, std::optional<Vec2>& out, const JsonWhere& w);
    void Ease(const Json& j, engine::Ease& out, const JsonWhere& w, const char* problem);
    void Aligns(const Json& j, AlignType& align, VertAlignType& valign, const JsonWhere& w);
    void Fill(const Json& j, FillMethod& method, FillOrigin& origin, float& amount,
              const JsonWhere& w);
    // Null (and a problem) when the texture cannot be loaded.
    engine::TexturePtr Texture(const std::string& path, const JsonWhere& w);

    // Checks of a bare value: false when it does not have the type or does not fit.
    static bool ToFloat(const Json& v, float& out);  // a number that fits a float
    static bool ToInt(const Json& v, int& out);      // a whole number that fits an int
    static bool ToVec2(const Json& v, Vec2& out);    // [x, y]
    static bool ToColor(const Json& v, Color& out);  // "#rrggbb[aa]" or [r, g, b(, a)]
    // A page given by name or by index: its text ("2" for 2); empty for anything else.
    static std::string PageKey(const Json& v);

    // Every key asked for from now on is noted (tests check the kinds' key lists with it).
    void NoteKeys() {
        noting_ = true;
        noted_.clear();
    }
    const std::set<std::string>& notedKeys() const { return noted_; }

  private:
    void Note(std::string_view key) {
        if (noting_) noted_.emplace(key);
    }
    const Json* Find(const Json& j, const char* key);

    std::string pkg_;
    int problems_ = 0;
    bool noting_ = false;
    std::set<std::string> noted_;
};

template <class E>
bool JsonReader::Enum(const Json& j, const char* key, E& out, const JsonWhere& w,
                      std::initializer_list<std::pair<const char*, E>> names) {
    const Json* v = Find(j, key);
    if (!v) return true;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        for (auto& [n, e] : names)
            if (s == n) {
                out = e;
                return true;
            }
    }
    std::string list;
    for (auto& [n, e] : names) list += std::string(list.empty() ? "" : " | ") + n;
    Problem(w, std::string("'") + key + "' must be one of " + list);
    return false;
}

template <class T>
bool JsonReader::Opt(const Json& j, const char* key, std::optional<T>& out, const JsonWhere& w) {
    if (!Has(j, key)) return true;
    T v{};
    bool ok;
    if constexpr (std::is_same_v<T, float>)
        ok = Num(j, key, v, w);
    else if constexpr (std::is_same_v<T, int>)
        ok = Int(j, key, v, w);
    else if constexpr (std::is_same_v<T, bool>)
        ok = Bool(j, key, v, w);
    else if constexpr (std::is_same_v<T, std::string>)
        ok = Str(j, key, v, w);
    else if constexpr (std::is_same_v<T, Vec2>)
        ok = V2(j, key, v, w);
    else if constexpr (std::is_same_v<T, Color>)
        ok = Col(j, key, v, w);
    else
        static_assert(sizeof(T) == 0, "no reader for this type");
    if (ok) out = v;
    return ok;
}

template <class E>
bool JsonReader::OptEnum(const Json& j, const char* key, std::optional<E>& out, const JsonWhere& w,
                         std::initializer_list<std::pair<const char*, E>> names) {
    if (!Has(j, key)) return true;
    E v{};
    if (!Enum(j, key, v, w, names)) return false;
    out = v;
    return true;
}

template <class F>
void JsonReader::EachOf(const Json& j, const char* key, const JsonWhere& w, F&& each) {
    const Json* v = Find(j, key);
    if (!v) return;
    if (!v->is_array()) {
        Problem(w, std::string("'") + key + "' must be a list");
        return;
    }
    for (const Json& item : *v) each(item);
}

}  // namespace uikit
