#pragma once
// An icon a menu component puts on a UI image (the currency icons, the back and quit
// icons): a sprite resource, or a texture when no sprite of that name exists.
#include <memory>

#include "engine/core/Asset.h"

namespace stunts {

struct MenuSprite {
    std::shared_ptr<sky::Asset> asset;
};

}  // namespace stunts
