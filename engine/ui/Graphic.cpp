/*
 * Registers a graphic's colour and raycast flag as content fields and computes its drawn colour;
 * tint and fade are left out of the registration.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace sky {

SKY_REGISTER(Graphic) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::finalColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * fadeAlpha_ * groupAlpha};
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

}  // namespace sky
