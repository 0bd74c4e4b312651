#pragma once
// Content loaded by name from assets/resources/: templates, data assets, and the kinds
// other layers add (materials, clips, sprites...). Each asset class names its kind;
// Resources finds the loader for that kind.
#include <string>

#include "engine/core/Object.h"

namespace sky {

class Asset : public Object {
public:
    // The resource name it was loaded by ("loading screen canvas", "click4").
    const std::string& resourceName() const { return name(); }
    virtual const char* assetKind() const = 0;
};

}  // namespace sky
