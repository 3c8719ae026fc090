#pragma once
// A text field: a Sprite (its box) with a child Label that shows the value. A click starts editing
// (the window is asked for typed text: an on-screen keyboard on phones) and the label shows the
// value with a caret "|" after it; typed text is added, up to `maxLength` characters (code points,
// not bytes), Backspace takes the last character off, and Return submits. Submitting ends the
// editing, takes the caret away and calls the submit listeners and `onSubmit` on the target. A
// press anywhere else ends the editing too, and submits as well: what was typed is never dropped.
//
// Typed text is taken as UTF-8: control characters (line breaks, tabs) and malformed bytes are
// left out. The label is the child named "Label", or else the first Label below the field. While
// the value is empty and the field is not being edited the label shows what the scene gave it (a
// prompt such as "Your name", or its localisation key's text).
//
// Hiding or destroying the field while it edits ends the editing without a submit; the value
// keeps what was typed.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Label;

class TextInput : public Sprite {
 public:
  std::string value;       ///< UTF-8
  int maxLength = 16;      ///< characters typing may reach; 0 or less: no limit
  Ref<GameObject> target;  ///< gets `onSubmit`; the field's own object when none
  std::string onSubmit;    ///< operation name called when editing ends with a submit

  /// Replaces the value (as code sets a stored name; not cut to maxLength) and shows it.
  void SetValue(std::string utf8);
  bool editing() const { return editing_; }
  /// Starts editing, as a click does (a field that is not interactable does not start).
  void StartEditing();
  /// Ends editing; with `submit` the submit handlers are called. Nothing when not editing.
  void EndEditing(bool submit);
  /// Calls `listener` with the value on every submit.
  void AddSubmitListener(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
  }
  /// The label that shows the value, or nullptr.
  Label* label();

  bool interactive() const override { return true; }
  void OnClick() override { StartEditing(); }
  void Start() override { ShowValue(); }
  void Update() override;
  void OnDisable() override { EndEditing(false); }

  /// Number of code points of valid UTF-8 `text`.
  static size_t CodePoints(const std::string& text);

 protected:
  bool ShowsPress() const override { return true; }

 private:
  void ShowValue();
  void Type(const std::string& typed);

  bool editing_ = false;
  Ref<Label> label_;
  bool promptTaken_ = false;
  std::string promptText_, promptKey_;  // what the label showed before the field took it over
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace engine
