/*
 * Tracks enabled lights through the enable and disable callbacks and registers the light's fields
 * for reflection. main() is the front of that list, or null when it is empty.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflect.h"
#include "engine/render/RenderRegistry.h"

SKY_ENUM(sky::LightShadows, "None", "Hard", "Soft")

namespace sky {
namespace {
// Built on first use, so it does not depend on static initialization order.
LiveList<Light>& lights() {
    static LiveList<Light> l;
    return l;
}
}  // namespace

SKY_REGISTER(Light) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength);
    t.field("shadowBias", &Light::shadowBias);
    t.field("shadowNormalBias", &Light::shadowNormalBias);
}

void Light::onEnable() { lights().add(this); }
void Light::onDisable() { lights().remove(this); }

Light* Light::main() { return lights().items().empty() ? nullptr : lights().items().front(); }
std::vector<Light*> Light::allLights() { return lights().items(); }

}  // namespace sky
