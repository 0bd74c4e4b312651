#pragma once
// A designer tool: puts one value into the store when SetPlayerPref is called (bound to
// a button of a test scene, or called by hand).
#include <string>

#include "engine/core/Component.h"

namespace stunts {

enum class DataType { None = 0, int_ = 1, float_ = 2, string_ = 3 };

struct PlayerPrefSetting {
    std::string playerPref_Tag;    // the key
    std::string playerPref_Value;  // the value as text
    DataType dataType = DataType::None;
    static void reflect(sky::RecordBuilder<PlayerPrefSetting>& r);
};

class EditorManagerScript : public sky::Component {
    SKY_TYPE(EditorManagerScript, sky::Component)
public:
    PlayerPrefSetting playerPrefSetting;
    void SetPlayerPref();
};

}  // namespace stunts
