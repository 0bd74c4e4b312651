/*
 * Spawns the player's car and feeds the HUD and the cameras from the references taken at that
 * moment. start() only sets the modes and finds the cameras; the first update() spawns the car
 * selected in Prefs and applies the stored camera style. From the next frame on, updateReadouts()
 * polls the car's parts. SpawnVehicle() has to run before SwitchCamera() or SetCamera(), since
 * both take their target from newVehicle. The chaser methods share one cooldown, which update()
 * counts down.
 */
#include "game/vehicle/VehicleMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/vehicle/ContinuousTransmission.h"
#include "engine/vehicle/DriveAssist.h"
#include "engine/vehicle/FlipControl.h"
#include "engine/vehicle/FollowAI.h"
#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/Motor.h"
#include "engine/vehicle/OrbitCamera.h"
#include "engine/vehicle/SteeringPresets.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/camera/CarEffects.h"
#include "game/camera/SmoothFollow.h"
#include "game/state/Prefs.h"
#include "game/vehicle/StuntReadout.h"

namespace stunts {

SKY_REGISTER(VehicleMenu) {
    t.field("spawnPos", &VehicleMenu::spawnPos);
    t.field("cam", &VehicleMenu::cam);
    t.field("cam2", &VehicleMenu::cam2);
    t.field("camLabel", &VehicleMenu::camLabel);
    t.field("cam_Option", &VehicleMenu::cam_Option);
    t.field("spawnPoint", &VehicleMenu::spawnPoint);
    t.field("spawnRot", &VehicleMenu::spawnRot);
    t.field("vehicles", &VehicleMenu::vehicles);
    t.field("chaseVehicle", &VehicleMenu::chaseVehicle);
    t.field("chaseVehicleDamage", &VehicleMenu::chaseVehicleDamage);
    t.field("chaseCarSpawnTime", &VehicleMenu::chaseCarSpawnTime);
    t.field("newVehicle", &VehicleMenu::newVehicle);
    t.field("autoShift", &VehicleMenu::autoShift);
    t.field("assist", &VehicleMenu::assist);
    t.field("stuntMode", &VehicleMenu::stuntMode);
    t.field("autoShiftToggle", &VehicleMenu::autoShiftToggle);
    t.field("speedText", &VehicleMenu::speedText);
    t.field("gearText", &VehicleMenu::gearText);
    t.field("rpmMeter", &VehicleMenu::rpmMeter);
    t.field("boostMeter", &VehicleMenu::boostMeter);
    t.field("needle", &VehicleMenu::needle);
    t.field("needleRotation", &VehicleMenu::needleRotation);
    t.field("propertySetterText", &VehicleMenu::propertySetterText);
    t.field("stuntText", &VehicleMenu::stuntText);
    t.field("scoreText", &VehicleMenu::scoreText);
    t.field("vp", &VehicleMenu::vp);
    t.field("engine", &VehicleMenu::engine);
    t.field("trans", &VehicleMenu::trans);
    t.field("gearbox", &VehicleMenu::gearbox);
    t.field("varTrans", &VehicleMenu::varTrans);
    t.field("stunter", &VehicleMenu::stunter);
    t.field("stuntEndTime", &VehicleMenu::stuntEndTime);
    t.field("activateCar", &VehicleMenu::activateCar);
    t.field("propertySetter", &VehicleMenu::propertySetter);
    t.field("carSpeed", &VehicleMenu::carSpeed);
    t.method("SpawnVehicle", &VehicleMenu::SpawnVehicle);
    t.method("SwitchCamera", &VehicleMenu::SwitchCamera);
    t.method("SetCamera", &VehicleMenu::SetCamera);
    t.method("SpawnChaseVehicle", &VehicleMenu::SpawnChaseVehicle);
    t.method("SpawnChaseVehicleDamage", &VehicleMenu::SpawnChaseVehicleDamage);
}

// Indices 0 and 1 are reverse and neutral, so the forward gears start at index 2, which shows as
// "1".
std::string VehicleMenu::gearLabel(int gearIndex) {
    if (gearIndex == 0) return "R";
    if (gearIndex == 1) return "N";
    return std::to_string(gearIndex - 1);
}

std::string VehicleMenu::ratioLabel(float ratio) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Ratio: %.2f", ratio);
    return buf;
}

std::string VehicleMenu::withThousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    // A comma goes in wherever the digits still to come are a multiple of three: 12345 gets one at
    // i = 2, with three left, and becomes "12,345". The test i > 0 keeps 123456 from starting with
    // a comma.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void VehicleMenu::start() {
    needleRotation = 0;
    // Leaves the spawning to the first update(), which clears the flag again.
    activateCar = true;
    // Stunt mode brings the driving aids with it; with any other stored value both flags keep the
    // values they were set up with.
    if (Prefs::getInt("IsStuntMode", 0) == 1) {
        assist = true;
        stuntMode = true;
    }
    if (sky::Camera* main = sky::Camera::main()) {
        cam = main->getComponent<sky::OrbitCamera>();
        cam2 = main->getComponent<SmoothFollow>();
    } else {
        sky::Log::warning("VehicleMenu: no main camera; the camera styles have nothing to move");
    }
}

void VehicleMenu::update() {
    // The toggle overrides autoShift every frame, but within this class only SpawnVehicle() passes
    // it to a transmission, so a change here takes effect with the next car spawned.
    if (sky::Toggle* t = autoShiftToggle.get()) autoShift = t->isOn();
    // Stops at exactly 0, which is the value spawnChaser() tests for.
    chaseCarSpawnTime = std::max(0.0f, chaseCarSpawnTime - sky::Time::deltaTime());
    if (vp) updateReadouts();
    if (activateCar) {
        SpawnVehicle(Prefs::getInt("CarSelected", 0));
        activateCar = false;
        // Point the stored camera style at the new car (a stored style below the three
        // would leave no camera following it, so that one starts as CLASSIC).
        if (Prefs::getInt("cam_Option", 1) < 1) Prefs::setInt("cam_Option", 1);
        SwitchCamera(0);
    }
}

void VehicleMenu::updateReadouts() {
    float mph = vp->speed() * kMph;
    // At 20 m/s the speed is 44.74 mph: the text shows 45 and the needle turns to -45, one degree
    // per mph, while carSpeed keeps the unrounded value for shownSpeedMph().
    long long shown = std::llround(mph);
    if (sky::Text* t = speedText.get()) t->setText(std::to_string(shown));
    carSpeed = mph;
    needleRotation = (float)shown;
    if (sky::GameObject* n = needle.get()) {
        glm::vec3 e = n->transform().localEulerAngles();
        n->transform().setLocalEulerAngles({e.x, e.y, -needleRotation});
    }
    if (trans) {
        if (sky::GearboxTransmission* g = gearbox.get()) {
            if (gearText) gearText->setText(gearLabel(g->currentGear()));
        } else if (sky::ContinuousTransmission* c = varTrans.get()) {
            if (gearText) gearText->setText(ratioLabel(c->currentRatio()));
        }
    }
    if (sky::Motor* m = engine.get()) {
        if (rpmMeter) rpmMeter->setFillAmount(m->targetPitch());
        // The test on maxBoost also keeps a motor without boost from dividing by zero.
        if (m->maxBoost > 0 && boostMeter) boostMeter->setFillAmount(m->boost / m->maxBoost);
    }
    if (stuntMode && stunter) {
        std::string s = StuntReadout::stuntString(*stunter);
        if (!s.empty()) {
            // The hold restarts on each frame with a stunt text, so the countdown begins only when
            // the detector's text goes empty. The last text then stays for kStuntTextHold seconds.
            // The initial -1 is clamped to 0 at once, which clears the text before the first
            // stunt.
            stuntEndTime = kStuntTextHold;
            if (stuntText) stuntText->setText(s);
        } else {
            stuntEndTime = std::max(0.0f, stuntEndTime - sky::Time::deltaTime());
            if (stuntEndTime == 0 && stuntText) stuntText->setText("");
        }
        if (scoreText) scoreText->setText(withThousands(std::llround(StuntReadout::score(*stunter))));
    }
    if (sky::SteeringPresets* p = propertySetter.get(); p && propertySetterText) {
        int preset = p->currentPreset();
        propertySetterText->setText(preset == 0 ? "Normal Steering" : preset == 1 ? "Skid Steering" : "Crab Steering");
    }
}

void VehicleMenu::SpawnVehicle(int vehicle) {
    if (vehicles.empty()) {
        sky::Log::error("VehicleMenu: the car list is empty; no car can be spawned");
        return;
    }
    // A bad index or an empty entry falls back to car 0: with three cars, a stored selection of 5
    // spawns the first. If entry 0 is empty too, nothing is spawned and the references stay as
    // they were.
    if (vehicle < 0 || vehicle >= (int)vehicles.size() || !vehicles[vehicle]) {
        sky::Log::error("VehicleMenu: there is no car " + std::to_string(vehicle) + " in the list of " +
                        std::to_string(vehicles.size()) + "; spawning car 0");
        vehicle = 0;
        if (!vehicles[0]) return;
    }
    glm::vec3 at(0.0f);
    glm::quat facing(1, 0, 0, 0);
    if (sky::Transform* s = spawnPos.get()) {
        at = s->position();
        facing = s->rotation();
    } else {
        sky::Log::error("VehicleMenu: no spawn position; the car starts at the origin");
    }
    sky::GameObject* car = sky::instantiate(*vehicles[vehicle], at, facing);
    newVehicle = car;
    car->addComponent<sky::AudioListener>();
    car->addComponent<CarEffects>();
    // Has to be set before the transmission is handled below, which writes brakeIsReverse through
    // it.
    vp = car->getComponent<sky::VehicleRoot>();

    trans = car->getComponentInChildren<sky::Transmission>();
    if (sky::Transmission* t = trans.get()) {
        t->automatic = autoShift;
        if (vp) vp->brakeIsReverse = autoShift;
        // The read-outs need the concrete type, because a gearbox shows a gear and a continuous
        // transmission shows a ratio.
        if (auto* g = dynamic_cast<sky::GearboxTransmission*>(t)) {
            gearbox = g;
        } else if (auto* c = dynamic_cast<sky::ContinuousTransmission*>(t)) {
            varTrans = c;
            // A continuous transmission gets brakeIsReverse in both modes. With autoShift off, a
            // gearbox car has it false and a continuous one has it true.
            if (!autoShift && vp) vp->brakeIsReverse = true;
        }
    }
    if (auto* a = car->getComponentInChildren<sky::DriveAssist>()) a->setEnabled(assist);
    auto* flip = car->getComponentInChildren<sky::FlipControl>();
    sky::Component* detector = StuntReadout::find(*car);
    if (flip && detector) {
        // Flip power and rotation correction exclude each other: assist in stunt mode gives (10,
        // 10, -10) and no correction, assist outside it gives no flip power and a correction of
        // (5, 1, 10). Without assist both are zero.
        flip->flipPower = stuntMode && assist ? glm::vec3(10, 10, -10) : glm::vec3(0.0f);
        flip->rotationCorrection = assist && !stuntMode ? glm::vec3(5, 1, 10) : glm::vec3(0.0f);
        flip->stopFlip = assist;
        stunter = detector;
    }
    engine = car->getComponentInChildren<sky::Motor>();
    propertySetter = car->getComponentInChildren<sky::SteeringPresets>();
    if (stuntText) stuntText->gameObject().setActive(stuntMode);
    if (scoreText) scoreText->gameObject().setActive(stuntMode);
}

// IsSwitch is a step added to the stored style, not a flag: 1 moves on to the next style and 0
// applies the current one again. After style 3 a step of 1 gives 4, which wraps to 1. The result
// is stored at the end, so the next call continues from it.
void VehicleMenu::SwitchCamera(int IsSwitch) {
    int o = Prefs::getInt("cam_Option", 1) + IsSwitch;
    if (o >= 4) o = 1;
    sky::Transform* target = newVehicle ? &newVehicle->transform() : nullptr;
    // Styles 1 and 3 share the orbit camera and differ only in stayFlat and the label. The follow
    // camera is switched off first, so that the two do not both move the view.
    auto useOrbit = [&](bool flat, const char* label) {
        if (cam2) cam2->setEnabled(false);
        if (sky::OrbitCamera* c = cam.get()) {
            c->setEnabled(true);
            c->target = target;
            c->initialize();
            c->stayFlat = flat;
        }
        if (camLabel) camLabel->setText(label);
    };
    if (o == 3) {
        useOrbit(false, "SPORTS");
    } else if (o == 2) {
        if (cam2) cam2->setEnabled(true);
        if (cam) cam->setEnabled(false);
        if (camLabel) camLabel->setText("STUNTS");
    } else if (o == 1) {
        useOrbit(true, "CLASSIC");
    }
    Prefs::setInt("cam_Option", o);
}

// Aims the camera at newVehicle and ignores its argument. It goes by the cam_Option field, whereas
// SwitchCamera() works from the stored setting of that name, and it does not enable or disable a
// camera.
void VehicleMenu::SetCamera(sky::GameObject*) {
    sky::Transform* target = newVehicle ? &newVehicle->transform() : nullptr;
    if (cam_Option == 1 || cam_Option == 3) {
        if (sky::OrbitCamera* c = cam.get()) {
            c->target = target;
            c->initialize();
        }
    } else if (cam_Option == 2) {
        if (SmoothFollow* f = cam2.get()) f->target = target;
    }
}

void VehicleMenu::SpawnChaseVehicle() { spawnChaser(chaseVehicle, "chaseVehicle"); }
void VehicleMenu::SpawnChaseVehicleDamage() { spawnChaser(chaseVehicleDamage, "chaseVehicleDamage"); }

void VehicleMenu::spawnChaser(const std::shared_ptr<sky::Template>& tpl, const char* which) {
    // One cooldown serves both kinds of chaser, so sending one blocks the other for a second as
    // well. It starts only after the template check, so a missing template does not use it up.
    if (chaseCarSpawnTime != 0) return;
    if (!tpl) {
        sky::Log::warning(std::string("VehicleMenu: no ") + which + " template; no chaser is sent");
        return;
    }
    chaseCarSpawnTime = 1;
    sky::GameObject* chaser = sky::instantiate(*tpl, spawnPoint, glm::quat(1, 0, 0, 0));
    // With a zero spawnRot the chaser keeps the identity rotation it was created with.
    if (glm::length(spawnRot) > 1e-6f)
        chaser->transform().lookAt(spawnPoint + spawnRot, sky::VehicleRoot::worldUpDir());
    auto* ai = chaser->getComponentInChildren<sky::FollowAI>();
    // The target is the car present now; a car spawned later is not passed on to chasers already
    // sent.
    if (ai && newVehicle) ai->target = &newVehicle->transform();
}

}  // namespace stunts
