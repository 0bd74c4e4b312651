#pragma once
// The level's GameManager for the track triggers. A level may hold thousands of
// checkpoint gates, each looking it up on its first frame; a search of every component
// per gate made loading such a level quadratic, so the answer is kept.
namespace stunts {

class GameManager;

// The first active GameManager, as GameObject::findObjectOfType finds it. A found one is
// kept while it lives and stays active; a miss is searched again only on a later frame.
GameManager* findGameManager();

}  // namespace stunts
