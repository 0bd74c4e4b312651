#pragma once
// The rules of a race course, next to its LevelManager (a ring run whose rings are the
// race's gates, the last the finish). The race object waits switched off until the player
// accepts; then the start runs. During the race the HUD shows the player's place ("2nd of
// 4") and lap and gate. Reaching the finish first wins through the ring run as any
// course does; an opponent over the line first loses the mission at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Text;
}

namespace stunts {

class HeadToHeadRace;
class LevelManager;
class RaceDriver;
class RaceRoute;
class TrafficManager;

class RaceCourse : public sky::Component {
    SKY_TYPE(RaceCourse, sky::Component)

public:
    sky::Ref<sky::GameObject> race;  // the object with the HeadToHeadRace, off until accepted
    int laps = 1;                    // the rings go round this many times
    float playerTime = -1;           // race clock at the player's finish

    void start() override;
    void update() override;
    void onDestroy() override;

    // 1 for the leader.
    int playerPlace() const { return place_; }
    int cars() const;
    // "Lap 2/3  Gate 4/6" or, on a single lap, "Gate 4/12".
    std::string progressText() const;
    static std::string ordinal(int place);

    HeadToHeadRace* headToHead() const;
    RaceRoute* route() const;
    std::vector<RaceDriver*> drivers() const;

private:
    void standings();
    void showPanel(bool on);
    void sayBeaten(const std::string& winner);

    sky::Ref<LevelManager> course_;
    sky::Ref<TrafficManager> traffic_;  // its roads closed while this race is laid out
    sky::Ref<sky::GameObject> panel_;  // the HUD's race panel: child 0 the place, child 1 lap and gate
    sky::Ref<sky::Text> loseText_;
    std::string oldLoseText_;
    int place_ = 1;
    bool armed_ = false, decided_ = false;
    size_t hint_ = 0;
};

}  // namespace stunts
