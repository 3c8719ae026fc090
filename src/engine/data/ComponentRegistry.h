#pragma once
// Maps component type names to factories, their scene-settable fields (with types) and their
// operations by name. Adding a component to the data format is one registration:
//
//   registry.Add<DeviceTime>("DeviceTime").TENPIN_FIELD(DeviceTime, sky);
//
// TENPIN_FIELD and TENPIN_OP register a member under its own name; `.Field("name", &T::member_)` stays
// for the few whose name in the data differs from the member's.
//
// Field types understood: bool, int (and enums), float, std::string, glm::vec2/3/4, glm::quat (Euler
// degrees in data), Ref<GameObject>, Ref<SomeComponent>, TemplateRef, and std::vector of any of these.
// A reference, template, string or list the component cannot work without is marked `.Required()`
// after its Field: a file that leaves it null or out then fails to load, instead of a game that
// quietly never makes what the template was for.

#include <cassert>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"

/// `.TENPIN_FIELD(T, member)` is `.Field("member", &T::member)`, the name written once.
#define TENPIN_FIELD(Class, member) Field(#member, &Class::member)
/// `.TENPIN_OP(T, fn)` is `.Op("fn", &T::fn)`.
#define TENPIN_OP(Class, fn) Op(#fn, &Class::fn)

namespace engine {

class BuildContext;

/// How one field is read from data. `set` returns an error text, or nothing when the value fitted.
struct FieldInfo {
  std::string name;
  std::string typeLabel;  ///< for messages: "a number", "an object path" ...
  std::function<std::optional<std::string>(Component&, const nlohmann::json&, BuildContext&)> set;
  bool required = false;
  /// Whether the field holds a value (a reference or template that is not none, a text or list that
  /// is not empty); empty for kinds where every value counts, which cannot be required.
  std::function<bool(const Component&)> isSet;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  std::map<std::string, FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>> operations;
};

/// Everything a field setter may need while a tree is built: references are resolved after the
/// whole tree exists, templates are looked up by name.
class BuildContext {
 public:
  using Resolver = std::function<std::optional<std::string>(GameObject* target)>;
  virtual ~BuildContext() = default;
  /// Asks for `path` to be resolved once the tree is complete; `resolve` gets the object or nullptr.
  virtual void DeferReference(const std::string& path, Resolver resolve) = 0;
  /// Looks up a template by name; nullptr and an error text when it cannot be had.
  virtual std::shared_ptr<const Template> LoadTemplate(const std::string& name, std::string& error) = 0;
};

namespace field_detail {

using json = nlohmann::json;
using Error = std::optional<std::string>;

template <class F>
struct Reader;  // Read(const json&, F& out, BuildContext&, std::function<void(F)> late) -> Error

inline Error Mismatch(const char* want, const json& v) { return std::string("expects ") + want + ", got " + v.type_name(); }

/// An integer of the data that an int holds; a larger one must not wrap into a plausible value.
inline Error ReadInt(const json& v, int& out, const char* label) {
  if (!v.is_number_integer()) return Mismatch(label, v);
  bool fits = v.is_number_unsigned()
                  ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                  : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                        v.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) return std::string("expects ") + label + " that fits in 32 bits, got " + v.dump();
  out = static_cast<int>(v.get<std::int64_t>());
  return {};
}

template <>
struct Reader<bool> {
  static constexpr const char* label = "true or false";
  template <class Late>
  static Error Read(const json& v, bool& out, BuildContext&, Late&&) {
    if (!v.is_boolean()) return Mismatch(label, v);
    out = v.get<bool>();
    return {};
  }
};

template <>
struct Reader<int> {
  static constexpr const char* label = "an integer";
  template <class Late>
  static Error Read(const json& v, int& out, BuildContext&, Late&&) { return ReadInt(v, out, label); }
};

template <>
struct Reader<float> {
  static constexpr const char* label = "a number";
  template <class Late>
  static Error Read(const json& v, float& out, BuildContext&, Late&&) {
    if (!v.is_number()) return Mismatch(label, v);
    out = v.get<float>();
    return {};
  }
};

template <>
struct Reader<std::string> {
  static constexpr const char* label = "a string";
  template <class Late>
  static Error Read(const json& v, std::string& out, BuildContext&, Late&&) {
    if (!v.is_string()) return Mismatch(label, v);
    out = v.get<std::string>();
    return {};
  }
};

template <int N>
inline Error ReadFloats(const json& v, float* out, const char* label) {
  if (!v.is_array() || v.size() != N) return Mismatch(label, v);
  for (int i = 0; i < N; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) return Mismatch(label, v);
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return {};
}

template <>
struct Reader<glm::vec2> {
  static constexpr const char* label = "an array of 2 numbers";
  template <class Late>
  static Error Read(const json& v, glm::vec2& out, BuildContext&, Late&&) { return ReadFloats<2>(v, &out.x, label); }
};
template <>
struct Reader<glm::vec3> {
  static constexpr const char* label = "an array of 3 numbers";
  template <class Late>
  static Error Read(const json& v, glm::vec3& out, BuildContext&, Late&&) { return ReadFloats<3>(v, &out.x, label); }
};
template <>
struct Reader<glm::vec4> {
  static constexpr const char* label = "an array of 4 numbers";
  template <class Late>
  static Error Read(const json& v, glm::vec4& out, BuildContext&, Late&&) { return ReadFloats<4>(v, &out.x, label); }
};
template <>
struct Reader<glm::quat> {
  static constexpr const char* label = "an array of 3 Euler angles in degrees";
  template <class Late>
  static Error Read(const json& v, glm::quat& out, BuildContext&, Late&&) {
    glm::vec3 e;
    if (auto err = ReadFloats<3>(v, &e.x, label)) return err;
    out = EulerToQuat(e);
    return {};
  }
};

template <>
struct Reader<TemplateRef> {
  static constexpr const char* label = "a template name";
  template <class Late>
  static Error Read(const json& v, TemplateRef& out, BuildContext& ctx, Late&&) {
    if (v.is_null()) {
      out = TemplateRef();
      return {};
    }
    if (!v.is_string()) return Mismatch(label, v);
    std::string error;
    auto t = ctx.LoadTemplate(v.get<std::string>(), error);
    if (!t) return error;
    out = TemplateRef(std::move(t));
    return {};
  }
};

/// Object and component references: a path resolved once the tree is complete; null means none.
template <class T>
struct Reader<Ref<T>> {
  static constexpr const char* label = "an object path or null";
  template <class Late>
  static Error Read(const json& v, Ref<T>& out, BuildContext& ctx, Late&& late) {
    out = Ref<T>();
    if (v.is_null()) return {};
    if (!v.is_string()) return Mismatch(label, v);
    std::string path = v.get<std::string>();
    ctx.DeferReference(path, [late, path](GameObject* target) -> Error {
      if (!target) return "refers to '" + path + "', which does not exist";
      if constexpr (std::is_same_v<T, GameObject>) {
        late(Ref<T>(target));
      } else {
        T* c = target->GetComponent<T>();
        if (!c) return "refers to '" + path + "', which has no " + DemangledName(typeid(T));
        late(Ref<T>(c));
      }
      return {};
    });
    return {};
  }
};

template <class E>
  requires std::is_enum_v<E>
struct Reader<E> {
  static constexpr const char* label = "an integer";
  template <class Late>
  static Error Read(const json& v, E& out, BuildContext&, Late&&) {
    int value = 0;
    if (auto err = ReadInt(v, value, label)) return err;
    out = static_cast<E>(value);
    return {};
  }
};

template <class F>
struct Reader<std::vector<F>> {
  static constexpr const char* label = "an array";
  template <class Late>
  static Error Read(const json& v, std::vector<F>& out, BuildContext& ctx, Late&& late) {
    if (!v.is_array()) return Mismatch(label, v);
    out.assign(v.size(), F());
    for (size_t i = 0; i < v.size(); ++i) {
      // A late value (a reference) lands in entry i of the list, wherever it lives by then.
      auto itemLate = [late, i](F value) { late(i, std::move(value)); };
      F item = F();  // read apart: std::vector<bool> hands out proxies, not bool&
      if (auto err = Reader<F>::Read(v[i], item, ctx, itemLate))
        return "entry " + std::to_string(i) + " " + *err;
      out[i] = std::move(item);
    }
    return {};
  }
};

}  // namespace field_detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(&type) {}

  /// Makes a public member settable from data under `name`.
  template <class F>
  TypeBuilder& Field(const std::string& name, F T::*member) {
    FieldInfo info;
    info.name = name;
    info.typeLabel = field_detail::Reader<F>::label;
    info.set = [member](Component& c, const nlohmann::json& v, BuildContext& ctx) -> std::optional<std::string> {
      T& self = static_cast<T&>(c);
      Ref<Component> keep(&c);
      auto late = MakeLate<F>(keep, member);
      return field_detail::Reader<F>::Read(v, self.*member, ctx, late);
    };
    if constexpr (IsRef<F>::value) {
      info.isSet = [member](const Component& c) { return static_cast<bool>(static_cast<const T&>(c).*member); };
    } else if constexpr (std::is_same_v<F, std::string> || IsVector<F>::value) {
      info.isSet = [member](const Component& c) { return !(static_cast<const T&>(c).*member).empty(); };
    }
    type_->fields[name] = std::move(info);
    last_ = name;
    return *this;
  }

  /// Marks the field added last as one the component cannot work without: loading fails when the
  /// data leaves it without a value. For references, templates, texts and lists.
  TypeBuilder& Required() {
    auto f = type_->fields.find(last_);
    assert(f != type_->fields.end() && f->second.isSet && "Required() follows a Field() of a kind that can be unset");
    if (f != type_->fields.end() && f->second.isSet) f->second.required = true;
    return *this;
  }

  /// Makes a public operation callable by name (buttons, tween completions, scripts).
  TypeBuilder& Op(const std::string& name, void (T::*fn)()) {
    type_->operations[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }

 private:
  // The setter for a value known only after the tree is complete.
  template <class F>
  static auto MakeLate(Ref<Component> keep, F T::*member) {
    if constexpr (IsVector<F>::value) {
      return [keep, member](size_t i, typename F::value_type value) {
        if (Component* c = keep.get()) {
          auto& list = static_cast<T&>(*c).*member;
          if (i < list.size()) list[i] = std::move(value);
        }
      };
    } else {
      return [keep, member](F value) {
        if (Component* c = keep.get()) static_cast<T&>(*c).*member = std::move(value);
      };
    }
  }
  template <class X>
  struct IsVector : std::false_type {};
  template <class X>
  struct IsVector<std::vector<X>> : std::true_type {};
  template <class X>
  struct IsRef : std::is_same<X, TemplateRef> {};
  template <class X>
  struct IsRef<Ref<X>> : std::true_type {};

  ComponentType* type_;
  std::string last_;  // the field Required() applies to
};

class ComponentRegistry {
 public:
  template <class T>
  TypeBuilder<T> Add(const std::string& name) {
    ComponentType& t = types_[name];
    if (t.type != typeid(T)) Forget(t);  // the old fields and operations cast to the old class
    t.name = name;
    t.type = typeid(T);
    t.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    byType_[typeid(T)] = name;
    return TypeBuilder<T>(t);
  }

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* FindByType(std::type_index type) const;
  /// Runs the named operation on `component`; false when its type has no such operation.
  bool Invoke(Component& component, const std::string& operation) const;
  /// Runs the named operation on the first component of `object` that has it (a completion call).
  bool SendMessage(GameObject& object, const std::string& operation) const;
  std::vector<std::string> TypeNames() const;

 private:
  /// Clears an entry whose name is about to stand for another class.
  void Forget(ComponentType& type);

  std::map<std::string, ComponentType> types_;
  std::map<std::type_index, std::string> byType_;
};

}  // namespace engine
