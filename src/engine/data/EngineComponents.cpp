#include "engine/data/EngineComponents.h"

#include "engine/render/Sky.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& r) {
  r.Add<Sky>("Sky").Field("year", &Sky::year).Field("month", &Sky::month).Field("day", &Sky::day).Field("hour", &Sky::hour);
}

}  // namespace engine
