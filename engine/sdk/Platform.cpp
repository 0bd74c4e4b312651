#include "engine/sdk/Platform.h"

namespace sky {

std::string Platform::appVersion() { return SKYWAY_VERSION; }

void Platform::reset() {
    current_ = RuntimePlatform::Desktop;
    targetFrameRate_ = -1;
}

}  // namespace sky
