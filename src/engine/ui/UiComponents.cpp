#include "engine/ui/UiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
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
  r.Add<UiRoot>("UiRoot").Op("ApplyLayers", &UiRoot::ApplyLayers);

  auto sprite = r.Add<Sprite>("Sprite");
  SpriteFields(sprite);

  auto label = r.Add<Label>("Label");
  WidgetFields(label)
      .Field("text", &Label::text_)
      .Field("key", &Label::key)
      .Field("fontSize", &Label::fontSize)
      .Field("alignment", &Label::alignment)
      .Field("maxWidth", &Label::maxWidth)
      .Field("bold", &Label::bold)
      .Field("outline", &Label::outline)
      .Field("outlineColor", &Label::outlineColor)
      .Field("outlineWidth", &Label::outlineWidth)
      .Field("shadow", &Label::shadow)
      .Field("shadowColor", &Label::shadowColor)
      .Field("shadowOffset", &Label::shadowOffset);

  auto button = r.Add<Button>("Button");
  SpriteFields(button)
      .Field<bool>("interactable", &Button::interactable)
      .Field("target", &Button::target)
      .Field("onClick", &Button::onClick)
      .Op("Click", &Button::Click);

  auto toggle = r.Add<Toggle>("Toggle");
  SpriteFields(toggle)
      .Field<bool>("interactable", &Toggle::interactable)
      .Field("isOn", &Toggle::isOn)
      .Field("group", &Toggle::group)
      .Field("target", &Toggle::target)
      .Field("onChange", &Toggle::onChange)
      .Field("checkmark", &Toggle::checkmark)
      .Field("offColor", &Toggle::offColor)
      .Op("Click", &Toggle::Click);

  auto input = r.Add<TextInput>("TextInput");
  SpriteFields(input)
      .Field<bool>("interactable", &TextInput::interactable)
      .Field("value", &TextInput::value)
      .Field("maxLength", &TextInput::maxLength)
      .Field("target", &TextInput::target)
      .Field("onSubmit", &TextInput::onSubmit)
      .Op("StartEditing", &TextInput::StartEditing);

  r.Add<Grid>("Grid")
      .Field("itemsPerLine", &Grid::itemsPerLine)
      .Field("cellWidth", &Grid::cellWidth)
      .Field("cellHeight", &Grid::cellHeight)
      .Field("hideInactive", &Grid::hideInactive)
      .Field("sorted", &Grid::sorted)
      .Field("repositionNow", &Grid::repositionNow)
      .Op("Reposition", &Grid::Reposition);

  r.Add<Table>("Table")
      .Field("columns", &Table::columns)
      .Field("padding", &Table::padding)
      .Field("hideInactive", &Table::hideInactive)
      .Field("repositionNow", &Table::repositionNow)
      .Op("Reposition", &Table::Reposition);

  auto scroll = r.Add<ScrollView>("ScrollView");
  WidgetFields(scroll)
      .Field("vertical", &ScrollView::vertical)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("clipping", &ScrollView::clipping)
      .Field("content", &ScrollView::content)
      .Field("deceleration", &ScrollView::deceleration)
      .Op("ResetPosition", &ScrollView::ResetPosition);

  r.Add<CenterOnChild>("CenterOnChild")
      .Field("springStrength", &CenterOnChild::springStrength)
      .Field("target", &CenterOnChild::target)
      .Field("onCenter", &CenterOnChild::onCenter)
      .Op("Recenter", &CenterOnChild::Recenter);
}

}  // namespace engine
