#pragma once
// Component types by name, with a field table, so templates and scenes written in JSON can add
// them and set their fields. Each layer registers its components in its Install function:
//
//   ComponentRegistry::Get().Register<Fan>("Fan").Field("speed", &Fan::speed);
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_fields.h"

namespace engine {

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, FieldContext&)> read;
};

struct ComponentType {
    std::string name;
    std::function<Component*(GameObject&)> add;
    std::vector<FieldInfo> fields;
    // Optional whole-object reader for components whose JSON is not a flat field list; it runs
    // after the fields.
    std::function<bool(Component&, const Json&, FieldContext&)> custom;
};

class ComponentRegistry {
  public:
    static ComponentRegistry& Get();

    template <class T>
    class Builder {
      public:
        explicit Builder(ComponentType& t) : type_(t) {}
        template <class M>
        Builder& Field(std::string name, M T::*member) {
            type_.fields.push_back(
                {std::move(name), [member](Component& c, const Json& j, FieldContext& ctx) {
                     return ReadField(j, static_cast<T&>(c).*member, ctx);
                 }});
            return *this;
        }
        // A field set through a function (for properties with behaviour).
        template <class V>
        Builder& Setter(std::string name, std::function<void(T&, const V&)> set) {
            type_.fields.push_back(
                {std::move(name), [set](Component& c, const Json& j, FieldContext& ctx) {
                     V v{};
                     if (!ReadField(j, v, ctx)) return false;
                     set(static_cast<T&>(c), v);
                     return true;
                 }});
            return *this;
        }
        Builder& Custom(std::function<bool(T&, const Json&, FieldContext&)> fn) {
            type_.custom = [fn](Component& c, const Json& j, FieldContext& ctx) {
                return fn(static_cast<T&>(c), j, ctx);
            };
            return *this;
        }

      private:
        ComponentType& type_;
    };

    // Registering a name again replaces it.
    template <class T>
    Builder<T> Register(std::string name) {
        ComponentType& t = types_[name];
        t = ComponentType{};
        t.name = name;
        t.add = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
        return Builder<T>(t);
    }
    const ComponentType* Find(std::string_view name) const;
    // Sets the fields listed in `j` (other keys than "type" that name no field are logged).
    bool ReadFields(const ComponentType& type, Component& c, const Json& j,
                    FieldContext& ctx) const;

  private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace engine
