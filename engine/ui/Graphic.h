#pragma once
// Something a canvas draws: an image or a text. It has a colour, may catch presses
// (raycastTarget), and carries two run-time multipliers that are not content: the tint
// of the selectable it belongs to and a fade alpha (a toggle's checkmark).
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sky {

class RectTransform;
struct UiDrawContext;
struct UiFrame;

class Graphic : public Component {
    SKY_TYPE(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    const Color& tint() const { return tint_; }
    void setTint(const Color& c) { tint_ = c; }
    float fadeAlpha() const { return fadeAlpha_; }
    void setFadeAlpha(float a) { fadeAlpha_ = a; }

    // colour x tint x fade x the canvas groups' alpha.
    Color finalColor(float groupAlpha) const;
    RectTransform* rectTransform() const;

    // Draws into the frame's draw list (windowed mode only).
    virtual void draw(UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) const {}

private:
    Color tint_ = Color::white();
    float fadeAlpha_ = 1.0f;
};

}  // namespace sky
