/*
 * Registers the light with the world's renderer while enabled; without a renderer, nothing
 * happens.
 */
#include "platform/render/Light.h"

#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace ff {

void Light::OnEnable() {
    if (Renderer* r = world().Get<Renderer>()) r->Register(*this);
}

void Light::OnDisable() {
    if (Renderer* r = world().Get<Renderer>()) r->Unregister(*this);
}

}  // namespace ff
