#pragma once
// Object paths as scenarios write them:
//   Canvas/HUD/Pause            an object by path (active or not; active ones first)
//   tag:Car                     the first active object with that tag
//   type:GameManager            the object of the first active component of that class
//   ...->field / ->field[i]     follow a reference field of a component on that object
//   .../Child  .../ /Name       a child, or (with //) the first descendant of that name
#include <string>
#include <string_view>

namespace sky {

class GameObject;

struct PathResult {
    GameObject* object = nullptr;
    std::string error;  // why nothing was found
};

PathResult resolveObjectPath(std::string_view path);

}  // namespace sky
