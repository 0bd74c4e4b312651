/*
 * Keeps one process-wide answer to the search for the GameManager, hits and misses alike.
 */
#include "game/level/GameManagerLookup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/level/GameManager.h"

namespace stunts {
namespace {
struct Lookup {
    sky::Ref<GameManager> found;
    int64_t missedInFrame = -1;
};
Lookup& lookup() {
    static Lookup l;
    return l;
}
}  // namespace

GameManager* findGameManager() {
    Lookup& l = lookup();
    // A scene switch destroys the old one, which empties the reference.
    if (GameManager* gm = l.found.get(); gm && !gm->destroyed() && gm->gameObject().activeInHierarchy()) return gm;
    const int64_t frame = sky::Time::frameCount();
    // If 1000 gates ask in a frame that has no manager, only the first pays for the search; the
    // next frame may search again.
    if (l.missedInFrame == frame) return nullptr;
    GameManager* gm = sky::GameObject::findObjectOfType<GameManager>();
    l.found = gm;
    l.missedInFrame = gm ? -1 : frame;
    return gm;
}

}  // namespace stunts
