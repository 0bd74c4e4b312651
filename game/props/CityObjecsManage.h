#pragma once
// Level-building tool for the town's props (run by hand from the inspector): finds the
// children drawn with a material, swaps it for another, and adds colliders. Each child
// is read through its mesh renderer; every operation reports in the log.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace sky {
class Material;
}

namespace stunts {

class CityObjecsManage : public sky::Component {
    SKY_TYPE(CityObjecsManage, sky::Component)

public:
    std::string targetMaterialName;
    std::shared_ptr<sky::Material> replaceMaterial;

    void GetMaterials_();
    int CountMaterials();
    int ChangeMaterials();
    void ToogleCollider();
};

}  // namespace stunts
