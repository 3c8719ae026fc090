#include "engine/ui/TextInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"

namespace engine {
namespace {

constexpr const char* kCaret = "|";

// The length of the well-formed UTF-8 sequence at s[i] (1..4), or 0 when it is malformed
// (a stray continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
size_t SequenceAt(const std::string& s, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  size_t n;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

}  // namespace

size_t TextInput::CodePoints(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

Label* TextInput::label() {
  if (Label* l = label_.get()) return l;
  for (Transform* child : transform().children())
    if (child->gameObject().name() == "Label")
      if (Label* l = child->gameObject().GetComponent<Label>()) {
        label_ = l;
        return l;
      }
  for (Transform* child : transform().children())
    if (Label* l = child->gameObject().GetComponentInChildren<Label>(true)) {
      label_ = l;
      return l;
    }
  return nullptr;
}

void TextInput::ShowValue() {
  Label* l = label();
  if (!l) return;
  if (!promptTaken_) {
    promptTaken_ = true;
    promptKey_ = l->key;
    if (promptKey_.empty()) promptText_ = l->text();
  }
  if (editing_) {
    l->SetText(value + kCaret);
  } else if (!value.empty()) {
    l->SetText(value);
  } else if (!promptKey_.empty()) {
    l->key = promptKey_;
  } else {
    l->SetText(promptText_);
  }
}

void TextInput::SetValue(std::string utf8) {
  value = std::move(utf8);
  ShowValue();
}

void TextInput::StartEditing() {
  if (editing_ || !interactable || !isActiveAndEnabled()) return;
  if (UiRoot* r = root()) r->SetFocus(this);  // the field edited before submits first
  editing_ = true;
  engine().input().SetTextInputActive(true);
  ShowValue();
}

void TextInput::EndEditing(bool submit) {
  if (!editing_) return;
  editing_ = false;
  if (UiRoot* r = root()) r->ClearFocus(this);
  engine().input().SetTextInputActive(false);
  ShowValue();
  if (!submit) return;
  const std::string submitted = value;  // a listener may change the value
  std::vector<std::function<void(const std::string&)>> calls = listeners_;
  for (auto& call : calls) call(submitted);
  SendUiOperation(*this, target, onSubmit);
}

void TextInput::Type(const std::string& typed) {
  size_t count = CodePoints(value);
  bool changed = false;
  for (size_t i = 0; i < typed.size();) {
    char32_t cp = 0;
    size_t n = SequenceAt(typed, i, cp);
    if (n == 0) {  // a malformed byte: skipped alone, the rest may still be good
      ++i;
      continue;
    }
    if (!IsControl(cp) && (maxLength <= 0 || count < static_cast<size_t>(maxLength))) {
      value.append(typed, i, n);
      ++count;
      changed = true;
    }
    i += n;
  }
  if (changed) ShowValue();
}

void TextInput::Update() {
  if (!editing_) return;
  const Input& in = engine().input();
  if (!in.textThisFrame().empty()) Type(in.textThisFrame());
  if (in.GetKeyDown(Key::Backspace) && !value.empty()) {
    size_t end = value.size();
    while (end > 1 && (static_cast<unsigned char>(value[end - 1]) & 0xC0) == 0x80) --end;
    value.erase(end - 1);
    ShowValue();
  }
  if (in.GetKeyDown(Key::Return)) EndEditing(true);
}

}  // namespace engine
