#include "game/camera/Scrolling_Texture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace stunts {

SKY_REGISTER(Scrolling_Texture) {
    t.field("tExture_fLoat_sPeed", &Scrolling_Texture::tExture_fLoat_sPeed);
    t.field("rend", &Scrolling_Texture::rend);
}

void Scrolling_Texture::start() {
    if (!rend) rend = gameObject().getComponent<sky::MeshRenderer>();
}

void Scrolling_Texture::update() {
    sky::MeshRenderer* r = rend.get();
    if (!r) return;
    // The renderer's own copy of its material, so other users of the material stay still.
    r->material()->setMainTextureOffset({(float)(sky::Time::time() * tExture_fLoat_sPeed), 0.0f});
}

}  // namespace stunts
