#pragma once
// The showroom: arrows step through the cars, each shown with its price and four bars;
// locked cars are bought with coins or gems, an owned one is chosen with the select
// button, which opens the mode selection. Also glides the menu camera between the menu
// pose and the showroom pose, where the orbit controller takes over.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/MenuSprite.h"
#include "game/frontend/Vehicle.h"

namespace sky {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace sky
namespace stunts {

class MouseOrbit;

class CarSelection : public sky::Component {
    SKY_TYPE(CarSelection, sky::Component)
public:
    sky::Ref<sky::Button> buy_Btn;
    sky::Ref<sky::GameObject> shortNotice;  // "Not enough coins" (its text) when BUY is pressed short
    sky::Ref<sky::Image> speedBar, gripBar, weightBar, turboBar;
    sky::Ref<sky::GameObject> priceBG;
    sky::Ref<sky::Text> pricetext;
    int lastCar = 0;
    sky::Ref<sky::Button> Leftbtn, Rightbtn;
    sky::Ref<sky::Button> selectbutton;
    sky::Ref<sky::GameObject> mainmenu;      // its first child is the menu's root view
    sky::Ref<sky::GameObject> carselectm;    // the car selection screen
    sky::Ref<sky::GameObject> gameModes;     // the mode selection panel
    sky::Ref<sky::Image> cash;               // currency icon beside the price
    MenuSprite coinImage, gemImage;
    int count = 0;                           // the car on show
    sky::Ref<sky::AudioSource> _audio;
    sky::Ref<sky::GameObject> cam_;          // the camera rig
    sky::Ref<MouseOrbit> mouseOrbit_;
    bool startAnim = false;
    glm::vec3 targetPos{0.0f};
    glm::vec3 targetRot{0.0f};
    std::vector<Vehicle> vehicleModel;

    void start() override;
    void update() override;

    void SelectCarButton(int car);
    void CtrlCarChangeSpeed(sky::Button* target);
    void BuyButtonPressed();
    // A press on BUY (enabled or not): short of the price, says which currency is missing.
    void NotEnoughMoney();
    void HideShortNotice();
    void CanPurchase(int car);
    void selectbtn();
    void carslectmenu();
    void backbtn();
    void levelselectionBack(sky::GameObject* target);
    void SceneObject_Off(sky::GameObject* target);
    void UpdateCash();
    void InitPanel();
    void UpdateVehicleSpecs(int carindex);
    void CamPosition(const std::string& pos);

    static constexpr float kArrowDelay = 0.6f;     // one car change per arrow per 0.6 s
    static constexpr float kShortNoticeTime = 2.0f;
    static constexpr float kOrbitHandOver = 1.5f;  // the glide before the orbit takes over
    static constexpr int kMaxSelectableCar = 15;   // what the level scenes' car list covers

private:
    void click();
    sky::GameObject* rootView() const;
    const Vehicle* car(int index) const;
    sky::Routine reenableLater(sky::Ref<sky::Button> target);
    sky::Routine handOverToOrbit();
    sky::RoutineHandle orbitHandOver_;
};

}  // namespace stunts
