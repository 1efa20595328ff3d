#pragma once
// Reads a package's JSON into its checked form (package_desc.h). Every problem is one log line
// naming the package, the component and the child; the faulty piece is left out and the rest
// of the package still loads.
#include <memory>
#include <span>
#include <string>

#include "uikit/package.h"

namespace uikit {

class PackageParser {
  public:
    explicit PackageParser(std::string packageName) : pkg_(std::move(packageName)) {}

    // Null when the root is not a JSON object.
    std::unique_ptr<UIPackage> Parse(const Json& root);
    int problems() const { return problems_; }

  private:
    struct Where {
        std::string component;
        std::string child;
    };
    void Problem(const Where& w, const std::string& what);
    void CheckKeys(const Json& j, const Where& w, std::initializer_list<const char*> allowed);
    void CheckKeys(const Json& j, const Where& w, std::span<const char* const> allowed);

    bool ParseImageRes(const std::string& name, const Json& j, ImageResDesc& out);
    bool ParseComponent(const Json& j, ComponentDesc& out, const Where& w, bool inlineContent);
    bool ParseNode(const Json& j, NodeDesc& out, const Where& w);
    bool ParseController(const Json& j, ControllerDesc& out, const Where& w);
    bool ParseTransition(const Json& j, TransitionDesc& out, const Where& w);
    bool ParseGear(const Json& j, GearDesc& out, const Where& w);
    void ParseButton(const Json& j, ButtonProps& out, const Where& w);
    void ParseList(const Json& j, ListProps& out, const Where& w);
    void ParseProgress(const Json& j, ProgressProps& out, const Where& w);
    void ParseText(const Json& j, TextProps& out, const Where& w);
    void ParseImage(const Json& j, ImageProps& out, const Where& w);
    void ParseGraph(const Json& j, GraphProps& out, const Where& w);
    void ParseLoader(const Json& j, LoaderProps& out, const Where& w);

    // Typed reads of an optional key: false (and a problem) when present with a wrong type.
    bool Num(const Json& j, const char* key, float& out, const Where& w);
    bool Int(const Json& j, const char* key, int& out, const Where& w);
    bool Bool(const Json& j, const char* key, bool& out, const Where& w);
    bool Str(const Json& j, const char* key, std::string& out, const Where& w);
    bool V2(const Json& j, const char* key, Vec2& out, const Where& w, bool allowScalar = false);
    bool Col(const Json& j, const char* key, Color& out, const Where& w);
    template <class E>
    bool Enum(const Json& j, const char* key, E& out, const Where& w,
              std::initializer_list<std::pair<const char*, E>> names);
    template <class T>
    bool Opt(const Json& j, const char* key, std::optional<T>& out, const Where& w);
    // Set only when the key is present and names one of `names`.
    template <class E>
    bool OptEnum(const Json& j, const char* key, std::optional<E>& out, const Where& w,
                 std::initializer_list<std::pair<const char*, E>> names);

    // Pieces several object kinds share.
    void Scale9(const Json& j, std::optional<glm::vec4>& out, const Where& w);
    // Null (and a problem) when the texture cannot be loaded.
    engine::TexturePtr Texture(const std::string& path, const Where& w);
    // "w", "h" and "size" ("size" wins); set only when one of them is present.
    void Size(const Json& j, std::optional<Vec2>& out, const Where& w);
    void Ease(const Json& j, engine::Ease& out, const Where& w, const char* problem);
    void Aligns(const Json& j, AlignType& align, VertAlignType& valign, const Where& w);
    void Fill(const Json& j, FillMethod& method, FillOrigin& origin, float& amount, const Where& w);
    // Calls `each` for every item of the list at `key`; a problem when it is not a list.
    template <class F>
    void EachOf(const Json& j, const char* key, const Where& w, F&& each);

    std::string pkg_;
    int problems_ = 0;
};

}  // namespace uikit
