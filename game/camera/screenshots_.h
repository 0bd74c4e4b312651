#pragma once
// A high-resolution screenshot of what its camera sees (6 times the screen size unless
// set), on "k" or TakeHiResShot(), written as PNG into the data folder.
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/Component.h"

namespace stunts {

class screenshots_ : public sky::Component {
    SKY_TYPE(screenshots_, sky::Component)

public:
    static constexpr int kScale = 6;

    int resWidth = 0;
    int resHeight = 0;
    bool takescreenshot = false;
    bool takeHiResShot = false;

    void awake() override;
    void lateUpdate() override;

    void TakeHiResShot() { takeHiResShot = true; }
    // The file of a new screenshot of that size, named for the local time now.
    std::string ScreenShotName(int width, int height) const;
    static std::string screenShotName(const std::filesystem::path& folder, int width, int height,
                                      const std::tm& localTime);

private:
    void takeShot();
};

}  // namespace stunts
