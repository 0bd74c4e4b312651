// The spawner: the car it makes and its driving aids, the read-outs, the camera styles
// and the chaser cars.
#include "game/career_support/CareerFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/core/Reflect.h"
#include "engine/vehicle/Motor.h"
#include "game/vehicle/MobileInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/DriveAssist.h"
#include "engine/vehicle/FlipControl.h"
#include "engine/vehicle/GearboxTransmission.h"
#include "engine/vehicle/OrbitCamera.h"
#include "engine/vehicle/VehicleRoot.h"
#include "game/camera/SmoothFollow.h"
#include "game/vehicle/StuntReadout.h"
#include "game/vehicle/VehicleMenu.h"

namespace careertest {
namespace {

// A stunt detector for the spawner to find while the real one is not part of the game:
// registered under the detector's class name only when no such class exists.
class StuntDouble : public sky::Component {
public:
    // This is null until stuntDetectType registers the class. type() dereferences it, so a
    // StuntDouble must not be asked for its type before then.
    static inline const sky::TypeInfo* info = nullptr;
    const sky::TypeInfo& type() const override { return *info; }
    std::string stuntString;
    float score = 0;
};

// Returns the type registered under the detector's class name and adds the double when the name is
// free. A later call finds the double already there, and comparing with StuntDouble::info tells it
// from a real detector.
const sky::TypeInfo& stuntDetectType(bool& isDouble) {
    isDouble = false;
    if (const sky::TypeInfo* real = sky::TypeRegistry::find(StuntReadout::kDetectorClass)) {
        isDouble = real == StuntDouble::info;
        return *real;
    }
    sky::TypeInfo& t = sky::TypeRegistry::add(StuntReadout::kDetectorClass, &sky::Component::staticType());
    // The factory is what lets a template that names the class only by its string create a
    // StuntDouble.
    t.setFactory([] { return std::unique_ptr<sky::Object>(new StuntDouble()); });
    // The accessors cast without a check. That holds because these fields belong to this type,
    // whose factory makes nothing but StuntDouble objects.
    t.addField({"stuntString", "string",
                [](const sky::Object& o, sky::SaveContext&) { return sky::json(static_cast<const StuntDouble&>(o).stuntString); },
                [](sky::Object& o, const sky::json& j, sky::LoadContext&) { static_cast<StuntDouble&>(o).stuntString = j.get<std::string>(); }});
    t.addField({"score", "float",
                [](const sky::Object& o, sky::SaveContext&) { return sky::json(static_cast<const StuntDouble&>(o).score); },
                [](sky::Object& o, const sky::json& j, sky::LoadContext&) { static_cast<StuntDouble&>(o).score = j.get<float>(); }});
    StuntDouble::info = &t;
    isDouble = true;
    return t;
}

// There is no common SetUp. The menu takes the selected car, stunt mode and camera style from the
// store when a level starts, so a test has to write those values first and load the level
// afterwards.
class VehicleMenuTest : public CareerTest {
protected:
    VehicleMenu& menu() { return *sky::GameObject::findObjectOfType<VehicleMenu>(); }
    std::string text(const char* name) { return hud(name)->getComponent<sky::Text>()->text; }
    // Loads level 1 with every car of the list carrying a stunt detector.
    void loadWithStuntDetector() {
        // The class must be registered before the frame below creates cars from a template that
        // refers to it by name.
        stuntDetectType(detectorIsDouble);
        // The scene is loaded without running a frame, which leaves time to swap the menu's car
        // list. The car is then spawned from the new templates in frames(1).
        ASSERT_TRUE(sky::SceneManager::loadSceneNow(3));
        std::ifstream in(std::filesystem::path(SKYWAY_ASSETS_DIR) / "resources/Cars/Car0.json");
        nlohmann::json car = nlohmann::json::parse(in)["template"];
        car["components"].push_back({{"type", StuntReadout::kDetectorClass}});
        auto tpl = std::make_shared<sky::Template>("Cars/Car0 with stunts", "test", car);
        // All slots share one template, so the detector is on the car whatever index is selected.
        for (auto& v : menu().vehicles) v = tpl;
        frames(1);
    }
    bool detectorIsDouble = false;
};

TEST_F(VehicleMenuTest, TheSelectedCarIsSpawnedAndAnUnknownIndexFallsBackToTheFirst) {
    returningPlayer();
    store->setInt("CarSelected", 3);
    load(3);
    ASSERT_TRUE(car());
    EXPECT_EQ(menu().newVehicle.get(), car());
    // Only the start of the name is checked, so the spawned object may carry more text after the
    // template's path.
    EXPECT_EQ(car()->name().find("Cars/Car3"), 0u) << car()->name();
    EXPECT_TRUE(car()->getComponent<sky::AudioListener>());
    EXPECT_EQ(sky::GameObject::findGameObjectsWithTag("Car").size(), 1u);

    // An index past the end of the list must still give a car. The fallback is logged, which tells
    // it apart from a deliberate choice of car 0.
    store->setInt("CarSelected", 42);
    load(3);
    ASSERT_TRUE(car());
    EXPECT_EQ(car()->name().find("Cars/Car0"), 0u) << car()->name();
    EXPECT_TRUE(sky::Log::contains("there is no car 42"));
}

TEST_F(VehicleMenuTest, StuntModeGivesFlipPowerAndTheStuntReadouts) {
    returningPlayer();
    // The flag has to be stored before the load, since the aids are set up for the car as the
    // level starts.
    store->setInt("IsStuntMode", 1);
    loadWithStuntDetector();
    auto* flip = car()->getComponent<sky::FlipControl>();
    EXPECT_EQ(flip->flipPower, glm::vec3(10, 10, -10));
    EXPECT_EQ(flip->rotationCorrection, glm::vec3(0));
    EXPECT_TRUE(flip->stopFlip);
    EXPECT_TRUE(car()->getComponent<sky::DriveAssist>()->enabled());
    EXPECT_TRUE(active(hud("Stunt Text")));
    EXPECT_TRUE(active(hud("Score Text")));
    EXPECT_TRUE(menu().stunter);
}

TEST_F(VehicleMenuTest, WithoutStuntModeOrAssistTheAidsAreOff) {
    returningPlayer();
    // The detector is on the car here too, so the hidden read-outs come from the mode being off
    // and not from a missing detector.
    loadWithStuntDetector();
    auto* flip = car()->getComponent<sky::FlipControl>();
    EXPECT_EQ(flip->flipPower, glm::vec3(0));
    EXPECT_EQ(flip->rotationCorrection, glm::vec3(0));
    EXPECT_FALSE(flip->stopFlip);
    EXPECT_FALSE(car()->getComponent<sky::DriveAssist>()->enabled());
    EXPECT_FALSE(active(hud("Stunt Text")));
    EXPECT_FALSE(active(hud("Score Text")));
}

TEST_F(VehicleMenuTest, TheReadoutsFollowTheCar) {
    returningPlayer();
    load(3);
    auto& in = *sky::GameObject::findObjectOfType<MobileInput>();
    in.SetAccel(1);
    // Three seconds at full accelerator bring the car above 20 mph, so the read-outs are compared
    // at a speed well away from zero.
    run(3);
    auto* vp = car()->getComponent<sky::VehicleRoot>();
    // One more frame brings the read-outs up to date with the car before the two are compared.
    frames(1);
    long long mph = std::llround(vp->speed() * VehicleMenu::kMph);
    EXPECT_GT(mph, 20);
    EXPECT_EQ(text("Speed"), std::to_string(mph));
    EXPECT_NEAR(menu().carSpeed, vp->speed() * VehicleMenu::kMph, 1e-3f);
    float z = hud("Needle")->transform().localEulerAngles().z;
    // The needle turns one degree clockwise per whole mph. At 45 mph its angle is -45, which reads
    // back as 315.
    EXPECT_NEAR(z, 360.0f - (float)mph, 1e-2f);
    int gear = car()->getComponent<sky::GearboxTransmission>()->currentGear();
    EXPECT_EQ(text("Gear"), VehicleMenu::gearLabel(gear));
    // The rev meter's fill is the motor's target pitch, used directly as a fraction.
    EXPECT_NEAR(hud("Rev Meter")->getComponent<sky::Image>()->fillAmount(),
                car()->getComponent<sky::Motor>()->targetPitch(), 1e-5f);
    EXPECT_EQ(text("Steering Preset"), "Normal Steering");
}

TEST_F(VehicleMenuTest, ReadoutTexts) {
    // Gear 0 is reverse and gear 1 is neutral, so a forward gear shows its index less one: index 3
    // reads "2".
    EXPECT_EQ(VehicleMenu::gearLabel(0), "R");
    EXPECT_EQ(VehicleMenu::gearLabel(1), "N");
    EXPECT_EQ(VehicleMenu::gearLabel(3), "2");
    EXPECT_EQ(VehicleMenu::ratioLabel(1.234f), "Ratio: 1.23");
    EXPECT_EQ(VehicleMenu::withThousands(0), "0");
    EXPECT_EQ(VehicleMenu::withThousands(999), "999");
    EXPECT_EQ(VehicleMenu::withThousands(1000), "1,000");
    EXPECT_EQ(VehicleMenu::withThousands(1234567), "1,234,567");
    // 13.4 m/s shows 30.
    EXPECT_EQ(std::llround(13.4f * VehicleMenu::kMph), 30);
}

TEST_F(VehicleMenuTest, TheCameraButtonCyclesTheThreeStylesAndStoresThem) {
    returningPlayer();
    load(3);
    auto* orbit = object("Main Camera")->getComponent<sky::OrbitCamera>();
    auto* follow = object("Main Camera")->getComponent<SmoothFollow>();
    // The stored style is applied to the new car.
    EXPECT_TRUE(orbit->enabled());
    EXPECT_FALSE(follow->enabled());
    EXPECT_EQ(orbit->target.get(), &car()->transform());
    EXPECT_TRUE(orbit->stayFlat);
    EXPECT_EQ(hud("Camera Button")->findChild("Label")->getComponent<sky::Text>()->text, "CLASSIC");

    struct Step {
        int stored, step, style;
        const char* label;
    };
    // The new style is the stored one plus the step, and going past 3 wraps to 1: 3 + 1 gives
    // CLASSIC. A step of 0 applies the stored style again without moving on.
    for (Step s : {Step{1, 1, 2, "STUNTS"}, Step{2, 1, 3, "SPORTS"}, Step{3, 1, 1, "CLASSIC"}, Step{0, 1, 1, "CLASSIC"},
                   Step{2, 0, 2, "STUNTS"}}) {
        SCOPED_TRACE(std::to_string(s.stored) + "+" + std::to_string(s.step));
        store->setInt("cam_Option", s.stored);
        menu().SwitchCamera(s.step);
        EXPECT_EQ(store->getInt("cam_Option", 0), s.style);
        EXPECT_EQ(follow->enabled(), s.style == 2);
        EXPECT_EQ(orbit->enabled(), s.style != 2);
        // stayFlat belongs to the orbit camera, so it is checked only for the styles that use it.
        // It separates style 1 from style 3.
        if (s.style != 2) {
            EXPECT_EQ(orbit->stayFlat, s.style == 1);
        }
        EXPECT_EQ(hud("Camera Button")->findChild("Label")->getComponent<sky::Text>()->text, s.label);
    }
    // A negative step outside the styles changes no camera but is stored.
    store->setInt("cam_Option", 1);
    menu().SwitchCamera(-3);
    EXPECT_EQ(store->getInt("cam_Option", 0), -2);
    // The last row of the table left the follow camera on, and 1 - 3 = -2 matches no style, so
    // that camera is still the active one.
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(orbit->enabled());
}

TEST_F(VehicleMenuTest, AStoredStyleBelowTheThreeStartsTheLevelInClassic) {
    returningPlayer();
    // A negative step can leave -2 in the store, as the test above shows. Loading a level with it
    // applies style 1 and writes 1 back.
    store->setInt("cam_Option", -2);
    load(3);
    auto* orbit = object("Main Camera")->getComponent<sky::OrbitCamera>();
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(orbit->target.get(), &car()->transform());
    EXPECT_EQ(store->getInt("cam_Option", 0), 1);
}

TEST_F(VehicleMenuTest, TwoChaserRequestsInOneSecondSendOneChaser) {
    returningPlayer();
    load(3);
    menu().chaseVehicle = sky::Resources::load<sky::Template>("Cars/Car2");
    menu().spawnPoint = {0, 0.2f, 20};
    menu().spawnRot = {0, 0, -1};
    menu().SpawnChaseVehicle();
    menu().SpawnChaseVehicle();
    // The two cars are the player's and a single chaser, since the second request came without any
    // time passing.
    EXPECT_EQ(sky::GameObject::findGameObjectsWithTag("Car").size(), 2u);
    // Slightly more than one second passes, so the next request falls outside the waiting time and
    // brings the third car.
    run(1.05);
    menu().SpawnChaseVehicle();
    EXPECT_EQ(sky::GameObject::findGameObjectsWithTag("Car").size(), 3u);
}

}  // namespace
}  // namespace careertest
