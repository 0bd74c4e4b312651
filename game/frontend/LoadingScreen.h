#pragma once
// The loading canvas: a copy of the template "loading screen canvas" is sent "LoadLevel"
// with a build index and shows the background load on its slider. It belongs to the scene
// it was created in and disappears with it when the new scene takes over.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Slider;
}

namespace stunts {

class LoadingScreen : public sky::Component {
    SKY_TYPE(LoadingScreen, sky::Component)
public:
    std::string sceneindex;         // set on the template; not used
    sky::Ref<sky::Slider> slider;   // the load's progress, 0 to 1

    void LoadLevel(int buildIndex);

    // Creates a copy of the loading canvas in the active scene and sends it "LoadLevel".
    // False, with a log line, when the template is missing.
    static bool loadThroughCanvas(int buildIndex);

private:
    sky::Routine loadInBackground(int buildIndex);
    void showProgress(float progress);
};

}  // namespace stunts
