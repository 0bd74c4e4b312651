#pragma once
// Plays clips by name, one at a time (the simple, older way to animate an object). With
// playAutomatically the default clip starts each time the component is enabled. A Once
// clip stops at its end, holding its last pose; Loop and PingPong clips run until
// stopped; ClampForever holds its end while still counting as playing.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace sky {

class Animation : public Component {
    SKY_TYPE(Animation, Component)
public:
    std::string clip;                                   // the default clip's name
    std::vector<std::shared_ptr<AnimationClip>> clips;  // clip resources
    std::vector<AnimationClipData> inlineClips;         // clips written in place
    bool playAutomatically = true;
    bool unscaledTime = false;                          // for menus shown at time scale 0
    float speed = 1.0f;

    // Starts the clip (the default one without a name) from its beginning, unless it is
    // playing already. False, with a log line, when there is no clip of that name.
    bool play();
    bool play(const std::string& name);
    void stop();
    bool isPlaying() const;
    bool isPlaying(const std::string& name) const;
    bool hasClip(const std::string& name) const;
    const std::string& playingClipName() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    std::shared_ptr<const AnimationClipData> find(const std::string& name);
    ClipPlayer player_;
    std::string playing_;
    bool running_ = false;
};

}  // namespace sky
