#pragma once
// The spawner of a level: creates the selected car at the spawn position, sets its
// driving aids for the play style, keeps the speedometer, gear, rev, boost and stunt
// read-outs of the HUD up to date, switches the camera styles and can send a chaser car.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/camera/SpeedEffectSources.h"

namespace sky {
class ContinuousTransmission;
class GearboxTransmission;
class Image;
class Motor;
class OrbitCamera;
class SteeringPresets;
class Template;
class Text;
class Toggle;
class Transmission;
class VehicleRoot;
}  // namespace sky

namespace stunts {

class SmoothFollow;

class VehicleMenu : public sky::Component, public ShownSpeed {
    SKY_TYPE(VehicleMenu, sky::Component)

public:
    static constexpr float kMph = 2.23694f;        // miles per hour per metre per second
    static constexpr float kStuntTextHold = 2.0f;  // seconds a stunt text stays after it ends

    sky::Ref<sky::Transform> spawnPos;
    sky::Ref<sky::OrbitCamera> cam;
    sky::Ref<SmoothFollow> cam2;
    sky::Ref<sky::Text> camLabel;
    int cam_Option = 1;
    glm::vec3 spawnPoint{0.0f};
    glm::vec3 spawnRot{0.0f, 0.0f, 1.0f};
    std::vector<std::shared_ptr<sky::Template>> vehicles;
    std::shared_ptr<sky::Template> chaseVehicle;
    std::shared_ptr<sky::Template> chaseVehicleDamage;
    float chaseCarSpawnTime = 0;
    sky::Ref<sky::GameObject> newVehicle;
    bool autoShift = true;
    bool assist = false;
    bool stuntMode = false;
    sky::Ref<sky::Toggle> autoShiftToggle;
    sky::Ref<sky::Text> speedText;
    sky::Ref<sky::Text> gearText;
    sky::Ref<sky::Image> rpmMeter;
    sky::Ref<sky::Image> boostMeter;
    sky::Ref<sky::GameObject> needle;
    float needleRotation = 0;
    sky::Ref<sky::Text> propertySetterText;
    sky::Ref<sky::Text> stuntText;
    sky::Ref<sky::Text> scoreText;
    sky::Ref<sky::VehicleRoot> vp;
    sky::Ref<sky::Motor> engine;
    sky::Ref<sky::Transmission> trans;
    sky::Ref<sky::GearboxTransmission> gearbox;
    sky::Ref<sky::ContinuousTransmission> varTrans;
    sky::Ref<sky::Component> stunter;
    float stuntEndTime = -1;
    bool activateCar = false;
    sky::Ref<sky::SteeringPresets> propertySetter;
    float carSpeed = 0;
    float shownSpeedMph() const override { return carSpeed; }

    void start() override;
    void update() override;

    void SpawnVehicle(int vehicle);
    void SwitchCamera(int IsSwitch);
    void SetCamera(sky::GameObject* car);
    void SpawnChaseVehicle();
    void SpawnChaseVehicleDamage();

    // Read-out texts, as the HUD shows them.
    static std::string gearLabel(int gearIndex);
    static std::string ratioLabel(float ratio);
    static std::string withThousands(long long value);

private:
    void updateReadouts();
    void spawnChaser(const std::shared_ptr<sky::Template>& tpl, const char* which);
};

}  // namespace stunts
