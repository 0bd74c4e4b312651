#pragma once
// The menu's new-game button: opens the store page of the game the cross-promotion
// module chose to promote, through the attribution service.
#include <string>

#include "engine/core/Component.h"

namespace stunts {

class NewGame : public sky::Component {
    SKY_TYPE(NewGame, sky::Component)
public:
    void NewGameButton();
    void onOpenStoreLinkGenerated(const std::string& link);
};

}  // namespace stunts
