#include "engine/ui/UiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRoot.h"

namespace engine {
namespace {

// The fields every widget has. Members of the base are named through T so the builder takes them.
template <class T>
TypeBuilder<T>& WidgetFields(TypeBuilder<T>& b) {
  return b.template Field<glm::vec2>("size", &T::size)
      .template Field<glm::vec4>("color", &T::color)
      .template Field<glm::vec2>("pivot", &T::pivot)
      .template Field<bool>("raycastTarget", &T::raycastTarget)
      .template Field<int>("sortingOrder", &T::sortingOrder);
}

template <class T>
TypeBuilder<T>& SpriteFields(TypeBuilder<T>& b) {
  return WidgetFields(b)
      .template Field<float>("cornerRadius", &T::cornerRadius)
      .template Field<float>("borderWidth", &T::borderWidth)
      .template Field<glm::vec4>("borderColor", &T::borderColor)
      .template Field<std::string>("texture", &T::texture)
      .template Field<std::string>("icon", &T::icon);
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& r) {
  r.Add<UiRoot>("UiRoot").TENPIN_OP(UiRoot, ApplyLayers);

  r.Add<ScreenAnchor>("ScreenAnchor")
      .TENPIN_FIELD(ScreenAnchor, edge)
      .TENPIN_FIELD(ScreenAnchor, offset)
      .TENPIN_FIELD(ScreenAnchor, fitWidth)
      .TENPIN_FIELD(ScreenAnchor, fitHeight)
      .TENPIN_FIELD(ScreenAnchor, useSafeArea)
      .TENPIN_OP(ScreenAnchor, Refresh);

  auto sprite = r.Add<Sprite>("Sprite");
  SpriteFields(sprite);

  auto label = r.Add<Label>("Label");
  WidgetFields(label)
      .Field("text", &Label::text_)
      .TENPIN_FIELD(Label, key)
      .TENPIN_FIELD(Label, fontSize)
      .TENPIN_FIELD(Label, alignment)
      .TENPIN_FIELD(Label, maxWidth)
      .TENPIN_FIELD(Label, bold)
      .TENPIN_FIELD(Label, outline)
      .TENPIN_FIELD(Label, outlineColor)
      .TENPIN_FIELD(Label, outlineWidth)
      .TENPIN_FIELD(Label, shadow)
      .TENPIN_FIELD(Label, shadowColor)
      .TENPIN_FIELD(Label, shadowOffset);

  auto button = r.Add<Button>("Button");
  SpriteFields(button)
      .Field<bool>("interactable", &Button::interactable)
      .TENPIN_FIELD(Button, target)
      .TENPIN_FIELD(Button, onClick)
      .TENPIN_OP(Button, Click);

  auto toggle = r.Add<Toggle>("Toggle");
  SpriteFields(toggle)
      .Field<bool>("interactable", &Toggle::interactable)
      .TENPIN_FIELD(Toggle, isOn)
      .TENPIN_FIELD(Toggle, group)
      .TENPIN_FIELD(Toggle, target)
      .TENPIN_FIELD(Toggle, onChange)
      .TENPIN_FIELD(Toggle, checkmark)
      .TENPIN_FIELD(Toggle, offColor)
      .TENPIN_OP(Toggle, Click);

  auto input = r.Add<TextInput>("TextInput");
  SpriteFields(input)
      .Field<bool>("interactable", &TextInput::interactable)
      .TENPIN_FIELD(TextInput, value)
      .TENPIN_FIELD(TextInput, maxLength)
      .TENPIN_FIELD(TextInput, target)
      .TENPIN_FIELD(TextInput, onSubmit)
      .TENPIN_OP(TextInput, StartEditing);

  r.Add<Grid>("Grid")
      .TENPIN_FIELD(Grid, itemsPerLine)
      .TENPIN_FIELD(Grid, cellWidth)
      .TENPIN_FIELD(Grid, cellHeight)
      .TENPIN_FIELD(Grid, hideInactive)
      .TENPIN_FIELD(Grid, sorted)
      .TENPIN_FIELD(Grid, repositionNow)
      .TENPIN_OP(Grid, Reposition);

  r.Add<Table>("Table")
      .TENPIN_FIELD(Table, columns)
      .TENPIN_FIELD(Table, padding)
      .TENPIN_FIELD(Table, hideInactive)
      .TENPIN_FIELD(Table, repositionNow)
      .TENPIN_OP(Table, Reposition);

  auto scroll = r.Add<ScrollView>("ScrollView");
  WidgetFields(scroll)
      .TENPIN_FIELD(ScrollView, vertical)
      .TENPIN_FIELD(ScrollView, horizontal)
      .TENPIN_FIELD(ScrollView, clipping)
      .TENPIN_FIELD(ScrollView, content)
      .TENPIN_FIELD(ScrollView, deceleration)
      .TENPIN_OP(ScrollView, ResetPosition);

  r.Add<CenterOnChild>("CenterOnChild")
      .TENPIN_FIELD(CenterOnChild, springStrength)
      .TENPIN_FIELD(CenterOnChild, target)
      .TENPIN_FIELD(CenterOnChild, onCenter)
      .TENPIN_OP(CenterOnChild, Recenter);
}

}  // namespace engine
