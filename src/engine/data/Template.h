#pragma once
// A reusable object tree kept as data (assets/templates/NAME.json): one object entry, the root.
// `Instantiate` builds a fresh copy of the tree, components and field values included.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Template {
  std::string name;      ///< "crate"
  std::string file;      ///< the file it came from, for messages
  nlohmann::json root;   ///< the root object entry
};

/// A field that names a template in data ("crate"); empty when the data says null.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::shared_ptr<const Template> t) : template_(std::move(t)) {}
  const Template* get() const { return template_.get(); }
  explicit operator bool() const { return template_ != nullptr; }
  std::string name() const { return template_ ? template_->name : std::string(); }

 private:
  std::shared_ptr<const Template> template_;
};

}  // namespace engine
