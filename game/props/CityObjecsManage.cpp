/*
 * Finds and replaces materials on the object's direct children, matching them by material name.
 * GetMaterials_() takes the name from this object's own renderer, or it can be set by hand;
 * CountMaterials() then shows how many children match before ChangeMaterials() swaps them.
 */
#include "game/props/CityObjecsManage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace stunts {

SKY_REGISTER(CityObjecsManage) {
    t.field("targetMaterialName", &CityObjecsManage::targetMaterialName);
    t.field("replaceMaterial", &CityObjecsManage::replaceMaterial);
    t.tool("GetMaterials_", &CityObjecsManage::GetMaterials_);
    t.tool("CountMaterials", &CityObjecsManage::CountMaterials);
    t.tool("ChangeMaterials", &CityObjecsManage::ChangeMaterials);
    t.tool("ToogleCollider", &CityObjecsManage::ToogleCollider);
}

namespace {
// A renderer has one material slot here.
bool drawnWith(const sky::MeshRenderer* r, const std::string& name) {
    // Compares names, not objects, so separate materials sharing a name all match. A child without
    // a renderer or a material never does.
    return r && r->sharedMaterial && r->sharedMaterial->name() == name;
}
}  // namespace

void CityObjecsManage::GetMaterials_() {
    auto* own = getComponent<sky::MeshRenderer>();
    // Leaves targetMaterialName as it was when there is nothing to read.
    if (!own || !own->sharedMaterial) {
        sky::Log::warning("CityObjecsManage: " + gameObject().path() + " has no material to look for");
        return;
    }
    targetMaterialName = own->sharedMaterial->name();
    sky::Log::debug("Material0 Name: " + targetMaterialName);
}

int CityObjecsManage::CountMaterials() {
    int found = 0;
    for (size_t i = 0; i < gameObject().childCount(); ++i)
        if (drawnWith(gameObject().child(i)->getComponent<sky::MeshRenderer>(), targetMaterialName)) ++found;
    sky::Log::debug("total obj found: " + std::to_string(found));
    return found;
}

int CityObjecsManage::ChangeMaterials() {
    int changed = 0;
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        auto* r = gameObject().child(i)->getComponent<sky::MeshRenderer>();
        if (!drawnWith(r, targetMaterialName)) continue;
        // The children share the one replacement. Once swapped they no longer match, unless its
        // name equals the target's, so a second run changes nothing.
        r->sharedMaterial = replaceMaterial;
        ++changed;
    }
    sky::Log::debug("Objects Material changed: " + std::to_string(changed));
    return changed;
}

}  // namespace stunts
