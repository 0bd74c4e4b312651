/*
 * Draws a sprite or a plain colour into the rectangle its frame gives, and registers the fields
 * that content sets. Drawing works out the final colour, shrinks the rectangle to the sprite's
 * aspect if asked, and then sends it to the drawer as a picture or as a fan, depending on the
 * image type.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiFrame.h"

SKY_ENUM(sky::ImageType, "Simple", "Sliced", "Tiled", "Filled")
SKY_ENUM(sky::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")

namespace sky {

template <>
struct FieldCodec<SpriteSlot> {
    static const char* kind() { return "asset:sprite"; }
    static json save(const SpriteSlot& s, SaveContext& ctx) { return saveAssetValue(s.asset, ctx); }
    static void load(SpriteSlot& s, const json& j, LoadContext& ctx) {
        // A plain texture serves as a sprite when no sprite of that name exists.
        if (j.is_string()) {
            std::string name = j.get<std::string>();
            // A sprite wins over a texture of the same name; a name found as neither goes on to
            // the sprite load below.
            if (!name.empty() && !Resources::exists("sprite", name) && Resources::exists("texture", name)) {
                s.asset = loadAssetValue("texture", j, ctx);
                return;
            }
        }
        s.asset = loadAssetValue("sprite", j, ctx);
    }
};

SKY_REGISTER(Image) {
    t.field("sprite", &Image::sprite_);
    t.field("imageType", &Image::imageType);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillAmount", &Image::fillAmount_);
    t.field("fillClockwise", &Image::fillClockwise);
    t.field("preserveAspect", &Image::preserveAspect);
}

// Clamps on reading as well, because the registered field can be filled without going through the
// setter.
float Image::fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::draw(UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) const {
    Color c = finalColor(groupAlpha);
    if (c.a <= 0.0f) return;
    SpriteTexture tex = sprite_.asset ? UiDrawer::textureFor(*sprite_.asset) : SpriteTexture{};
    glm::vec2 lo = frame.min, hi = frame.max;
    if (preserveAspect && tex.size.x > 0 && tex.size.y > 0) {
        glm::vec2 size = hi - lo;
        float aspect = tex.size.x / tex.size.y;
        // The tighter side decides. A square sprite in a 200 x 100 rectangle compares 2 with 1 and
        // becomes 100 x 100, limited by height; in 100 x 200 it is limited by width.
        glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
        glm::vec2 centre = (lo + hi) * 0.5f;
        lo = centre - fit * 0.5f;
        hi = centre + fit * 0.5f;
    }
    static const std::vector<glm::vec2> kWhole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (imageType == ImageType::Filled)
        UiDrawer::drawFan(ctx, frame, lo, hi, FillGeometry::polygon(fillMethod, fillOrigin, fillAmount(), fillClockwise), tex,
                          UiDrawer::pack(c));
    else if (imageType == ImageType::Simple)
        UiDrawer::drawPicture(ctx, frame, lo, hi, tex, UiDrawer::pack(c));
    else
        UiDrawer::drawFan(ctx, frame, lo, hi, kWhole, tex, UiDrawer::pack(c));
}

}  // namespace sky
