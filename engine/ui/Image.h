#pragma once
// A rectangle of colour or a sprite, tinted by its colour. A filled image shows only a
// part of itself (a bar, a radial gauge) given by fillAmount in 0..1.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Graphic.h"

namespace sky {

enum class ImageType { Simple, Sliced, Tiled, Filled };

// An image's sprite: an asset of kind "sprite" (loaded by the render layer), named by
// resource name in content.
struct SpriteSlot {
    std::shared_ptr<Asset> asset;
};

class Image : public Graphic {
    SKY_TYPE(Image, Graphic)
public:
    ImageType imageType = ImageType::Simple;  // Sliced and Tiled draw as Simple
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    const std::shared_ptr<Asset>& sprite() const { return sprite_.asset; }
    void setSprite(std::shared_ptr<Asset> sprite) { sprite_.asset = std::move(sprite); }
    float fillAmount() const;                 // always within 0..1
    void setFillAmount(float amount);         // clamped to 0..1

    void draw(UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) const override;

private:
    SpriteSlot sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace sky
