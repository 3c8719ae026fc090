#include "engine/ui/UiComponents.h"

namespace engine {
void RegisterUiComponents(ComponentRegistry&) {}
}  // namespace engine
