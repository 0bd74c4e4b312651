/*
 * Runs the car showroom: browsing, buying and choosing a car, plus the camera glide between the
 * menu and showroom poses. SelectCarButton is the centre of it, turning a step into a valid index
 * and refreshing the model, price, bars and buttons. Balances, ownership and the chosen car live
 * in Prefs, which the buttons read and write directly. CamPosition only sets a target; update
 * moves the rig towards it each frame until the orbit control takes over.
 */
#include "game/frontend/CarSelection.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/frontend/MenuSpriteField.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/analytics/FBAnalytics.h"
#include "game/analytics/InitAppAnalytics.h"
#include "game/frontend/MouseOrbit.h"
#include "game/state/Prefs.h"

namespace stunts {

SKY_REGISTER(CarSelection) {
    t.field("buy_Btn", &CarSelection::buy_Btn);
    t.field("shortNotice", &CarSelection::shortNotice);
    t.field("speedBar", &CarSelection::speedBar);
    t.field("gripBar", &CarSelection::gripBar);
    t.field("weightBar", &CarSelection::weightBar);
    t.field("turboBar", &CarSelection::turboBar);
    t.field("priceBG", &CarSelection::priceBG);
    t.field("pricetext", &CarSelection::pricetext);
    t.field("lastCar", &CarSelection::lastCar);
    t.field("Leftbtn", &CarSelection::Leftbtn);
    t.field("Rightbtn", &CarSelection::Rightbtn);
    t.field("selectbutton", &CarSelection::selectbutton);
    t.field("mainmenu", &CarSelection::mainmenu);
    t.field("carselectm", &CarSelection::carselectm);
    t.field("gameModes", &CarSelection::gameModes);
    t.field("cash", &CarSelection::cash);
    t.field("coinImage", &CarSelection::coinImage);
    t.field("gemImage", &CarSelection::gemImage);
    t.field("count", &CarSelection::count);
    t.field("_audio", &CarSelection::_audio);
    t.field("cam_", &CarSelection::cam_);
    t.field("mouseOrbit_", &CarSelection::mouseOrbit_);
    t.field("startAnim", &CarSelection::startAnim);
    t.field("targetPos", &CarSelection::targetPos);
    t.field("targetRot", &CarSelection::targetRot);
    t.field("vehicleModel", &CarSelection::vehicleModel);
    t.method("SelectCarButton", &CarSelection::SelectCarButton);
    t.method("CtrlCarChangeSpeed", &CarSelection::CtrlCarChangeSpeed);
    t.method("BuyButtonPressed", &CarSelection::BuyButtonPressed);
    t.method("NotEnoughMoney", &CarSelection::NotEnoughMoney);
    t.method("HideShortNotice", &CarSelection::HideShortNotice);
    t.method("CanPurchase", &CarSelection::CanPurchase);
    t.method("selectbtn", &CarSelection::selectbtn);
    t.method("carslectmenu", &CarSelection::carslectmenu);
    t.method("backbtn", &CarSelection::backbtn);
    t.method("levelselectionBack", &CarSelection::levelselectionBack);
    t.method("SceneObject_Off", &CarSelection::SceneObject_Off);
    t.method("UpdateCash", &CarSelection::UpdateCash);
    t.method("InitPanel", &CarSelection::InitPanel);
    t.method("UpdateVehicleSpecs", &CarSelection::UpdateVehicleSpecs);
    t.method("CamPosition", &CarSelection::CamPosition);
}

namespace {
void setShown(sky::GameObject* g, bool shown) {
    if (g) g->setActive(shown);
}
template <class C>
void setShown(const sky::Ref<C>& c, bool shown) {
    if (C* p = c.get()) p->gameObject().setActive(shown);
}
void setShown(const sky::Ref<sky::GameObject>& g, bool shown) { setShown(g.get(), shown); }

// Ownership is stored per list position, so car 3 uses the key "Car3" with 1 meaning owned.
// Reordering vehicleModel would hand existing purchases to other cars.
std::string ownedKey(int index) { return "Car" + std::to_string(index); }

// The menu hub sits on this object; it is called by name so the showroom and the hub do
// not include each other.
void refreshMenuCoins(const sky::GameObject& menuObject) {
    if (sky::Component* menu = menuObject.getComponent("MainMenu")) menu->callMethod("UpdateCoins");
}

// The two poses are close together, so the change of view is a short glide rather than a cut.
constexpr glm::vec3 kShowroomPos{222.1f, 0.9f, 105.4f};
constexpr glm::vec3 kShowroomRot{4.333f, 48.644f, 0.0f};
constexpr glm::vec3 kMenuPos{223.97f, 0.63f, 105.1f};
constexpr glm::vec3 kMenuRot{4.33262f, 48.64365f, 0.0000073849f};
}  // namespace

// Car 0 must be marked as owned before SelectCarButton runs, because that call reads ownership to
// choose between the select and buy buttons.
void CarSelection::start() {
    _audio = getComponent<sky::AudioSource>();
    setShown(carselectm, false);
    // The menu camera sits under a rig; the rig is what glides and orbits.
    cam_ = sky::GameObject::findWithTag("MainCamera");
    if (sky::GameObject* cam = cam_.get(); cam && cam->parent()) cam_ = cam->parent();
    CamPosition("MainMenu");
    Prefs::setInt("Car0", 1);  // the first car is always owned
    lastCar = Prefs::getInt("CarSelected", 0);
    // SelectCarButton adds its argument to count, so starting from 0 makes the stored index an
    // absolute position: a stored 3 gives 0 + 3 = 3.
    count = 0;
    SelectCarButton(Prefs::getInt("CarSelected", 0));
    UpdateCash();
    InitPanel();
}

// Moves a fraction of the remaining way each frame, so the glide slows as it nears the target. At
// 0.02 s per frame k is 0.04, or 4 percent of what is left. The clamp stops a frame longer than
// half a second from overshooting.
void CarSelection::update() {
    if (!startAnim) return;
    sky::GameObject* rig = cam_.get();
    if (!rig) return;
    float k = std::clamp(2.0f * sky::Time::deltaTime(), 0.0f, 1.0f);
    sky::Transform& t = rig->transform();
    t.setPosition(glm::mix(t.position(), targetPos, k));
    // Component-wise on the angles as reported, as authored for these two poses.
    t.setEulerAngles(glm::mix(t.eulerAngles(), targetRot, k));
}

void CarSelection::click() {
    if (sky::AudioSource* a = _audio.get()) a->play();
}

// Falls back to this object when no menu is assigned; the root view is the first child, so the
// child order matters.
sky::GameObject* CarSelection::rootView() const {
    sky::GameObject* menu = mainmenu.get() ? mainmenu.get() : &gameObject();
    return menu->child(0);
}

// Gives null for an index outside the list, which lets callers treat an empty showroom and a bad
// index alike. The pointer refers into vehicleModel and must not be kept across a change of the
// list.
const Vehicle* CarSelection::car(int index) const {
    if (index < 0 || index >= (int)vehicleModel.size()) return nullptr;
    return &vehicleModel[index];
}

// The step is relative to the car on show, and count is clamped before anything uses it as an
// index. With 12 cars and count at 11, a step of 1 gives 12, which is brought back to 11.
void CarSelection::SelectCarButton(int step) {
    if (vehicleModel.empty()) {
        sky::Log::warning(describe() + ": the showroom has no cars");
        return;
    }
    count += step;
    // A stored index beyond the list (a shorter list than when it was stored) shows the
    // nearest car instead of failing the whole screen.
    int last = (int)vehicleModel.size() - 1;
    if (count < 0 || count > last) {
        sky::Log::warning(describe() + ": car " + std::to_string(count) + " is not in the showroom; showing the nearest");
        count = std::clamp(count, 0, last);
    }
    InitPanel();
    const Vehicle& v = vehicleModel[count];

    // A type other than these two leaves the previous currency icon in place.
    if (sky::Image* icon = cash.get()) {
        if (v.type == "Coin") icon->setSprite(coinImage.asset);
        else if (v.type == "gems") icon->setSprite(gemImage.asset);
    }
    if (sky::Text* t = pricetext.get()) t->setText(std::to_string(v.vehiclePrice));

    // The old model is hidden before the new one is shown. The order matters when both are the
    // same car, as on start or after clamping: the reverse would leave the showroom empty.
    if (const Vehicle* previous = car(lastCar); previous && previous->vehicle) {
        previous->vehicle->transform().setLocalPosition({0.0f, 0.9f, 0.0f});
        previous->vehicle->setActive(false);
    }
    if (sky::GameObject* model = v.vehicle.get()) model->setActive(true);
    UpdateVehicleSpecs(count);

    // For an owned car this text replaces the price written above. Otherwise the buy button is
    // shown, and CanPurchase decides whether it can be pressed.
    if (Prefs::getInt(ownedKey(count), 0) == 1) {
        setShown(priceBG, false);
        setShown(selectbutton, true);
        if (sky::Text* t = pricetext.get()) t->setText("Ready To Drive");
        setShown(buy_Btn, false);
    } else {
        setShown(priceBG, true);
        CanPurchase(count);
        setShown(selectbutton, false);
        setShown(buy_Btn, true);
    }
    // Updated last, because the code above still needs the index of the car being replaced. From
    // here on lastCar and count agree, and the purchase methods rely on lastCar being the car on
    // show.
    lastCar = count;
}

// Blocks the button for kArrowDelay seconds so that quick taps do not step through several cars at
// once.
void CarSelection::CtrlCarChangeSpeed(sky::Button* target) {
    if (!target) return;
    target->interactable = false;
    startCoroutine(reenableLater(target));
}

// The reference is looked up again after the wait instead of keeping a raw pointer across it.
sky::Routine CarSelection::reenableLater(sky::Ref<sky::Button> target) {
    co_await sky::WaitForSeconds{kArrowDelay};
    if (sky::Button* b = target.get()) b->interactable = true;
}

// All tests come before the first write, so a refused purchase changes neither the balance nor the
// ownership. With a balance of 500 and a price of 300, 200 is stored and the car is marked as
// owned. Buying also makes the car the selected one.
void CarSelection::BuyButtonPressed() {
    const Vehicle* v = car(lastCar);
    if (!v) return;
    std::string key = v->currencyKey();
    if (key.empty()) {
        sky::Log::warning(describe() + ": car " + std::to_string(lastCar) + " has no known currency \"" + v->type + "\"");
        return;
    }
    int balance = Prefs::getInt(key, 0);
    if (balance < v->vehiclePrice) return;  // the button is disabled then; a press changes nothing
    Prefs::setInt(key, balance - v->vehiclePrice);
    Prefs::setInt(ownedKey(lastCar), 1);

    Prefs::setInt("CarSelected", count);
    setShown(priceBG, false);
    setShown(selectbutton, true);
    setShown(buy_Btn, false);
    // A running count of purchases, stored as a float; readers must use the float accessor too.
    Prefs::setFloat("VehiclePurchase", Prefs::getFloat("VehiclePurchase", 0.0f) + 1.0f);
    click();
    UpdateCash();

    std::string index = std::to_string(lastCar);
    InitAppAnalytics::LogAppAnalyticsEvent("Cars", "CarUnlocked", index);
    FBAnalytics::LogEvent(index, "Cars Unlocked");
}

// Speaks up only for a car that is not owned, has a known currency and costs more than the
// balance. In the other cases the press is ignored.
void CarSelection::NotEnoughMoney() {
    const Vehicle* v = car(lastCar);
    sky::GameObject* notice = shortNotice.get();
    if (!v || !notice || Prefs::getInt(ownedKey(lastCar), 0) == 1) return;
    std::string key = v->currencyKey();
    if (key.empty() || Prefs::getInt(key, 0) >= v->vehiclePrice) return;
    if (auto* t = notice->getComponentInChildren<sky::Text>(true))
        t->setText(key == "Gems" ? "Not enough gems" : "Not enough coins");
    notice->setActive(true);
    // Dropping the pending hide gives a repeated press the full display time; otherwise the
    // earlier timer would close the notice too soon.
    cancelInvoke("HideShortNotice");
    invoke("HideShortNotice", kShortNoticeTime);
}

void CarSelection::HideShortNotice() {
    if (sky::GameObject* g = shortNotice.get()) g->setActive(false);
}

// Only switches the buy button on or off and spends nothing. A balance equal to the price is
// enough, and an unknown currency keeps the button disabled.
void CarSelection::CanPurchase(int index) {
    sky::Button* buy = buy_Btn.get();
    const Vehicle* v = car(index);
    if (!buy || !v) return;
    std::string key = v->currencyKey();
    buy->interactable = !key.empty() && Prefs::getInt(key, 0) >= v->vehiclePrice;
}

void CarSelection::selectbtn() {
    click();
    // The level scenes spawn from a list of at most 16 cars.
    Prefs::setInt("CarSelected", std::min(count, kMaxSelectableCar));
    Prefs::setInt("IsStuntMode", 1);
    setShown(gameModes, true);
}

// Swaps the root view for the showroom panel but leaves the camera alone; the glide starts only
// through CamPosition.
void CarSelection::carslectmenu() {
    click();
    setShown(carselectm, true);
    setShown(rootView(), false);
    UpdateCash();
}

// Refreshes the menu's coin display on return, since a purchase may have changed the balance.
void CarSelection::backbtn() {
    click();
    setShown(carselectm, false);
    setShown(rootView(), true);
    refreshMenuCoins(gameObject());
}

void CarSelection::levelselectionBack(sky::GameObject* target) {
    setShown(target, false);
    setShown(gameModes, true);
}

void CarSelection::SceneObject_Off(sky::GameObject* target) { setShown(target, false); }

void CarSelection::UpdateCash() {
    refreshMenuCoins(gameObject());
}

// Hides the arrow that would lead past either end. With 12 cars the left one disappears at index 0
// and the right one at 11; with a single car both are hidden.
void CarSelection::InitPanel() {
    setShown(Leftbtn, count != 0);
    setShown(Rightbtn, count != (int)vehicleModel.size() - 1);
}

// The stored values go to the bars unscaled, so they must already be fill amounts.
void CarSelection::UpdateVehicleSpecs(int carindex) {
    const Vehicle* v = car(carindex);
    if (!v) return;
    if (sky::Image* i = speedBar.get()) i->setFillAmount(v->vehicleSpeed);
    if (sky::Image* i = gripBar.get()) i->setFillAmount(v->vehicleGrip);
    if (sky::Image* i = weightBar.get()) i->setFillAmount(v->vehicleWeight);
    if (sky::Image* i = turboBar.get()) i->setFillAmount(v->vehicleTurbo);
}

// Any call restarts the glide, but only the two known names change the target; another name
// continues towards the last one.
void CarSelection::CamPosition(const std::string& pos) {
    startAnim = true;
    if (pos == "CarSelection") {
        targetPos = kShowroomPos;
        targetRot = kShowroomRot;
        // Stopping the earlier wait restarts the delay, so a repeated request cannot cut the new
        // glide short.
        if (!orbitHandOver_.done()) stopCoroutine(orbitHandOver_);
        orbitHandOver_ = startCoroutine(handOverToOrbit());
    } else if (pos == "MainMenu") {
        // Leaving the showroom during the glide must not let the orbit take over later.
        if (!orbitHandOver_.done()) stopCoroutine(orbitHandOver_);
        if (MouseOrbit* orbit = mouseOrbit_.get()) orbit->setEnabled(false);
        targetPos = kMenuPos;
        targetRot = kMenuRot;
    }
}

// The glide gets kOrbitHandOver seconds before the orbit control is enabled. Clearing startAnim
// then stops update from writing the rig's pose, which would otherwise keep pulling it back to the
// showroom target against the player's orbiting.
sky::Routine CarSelection::handOverToOrbit() {
    co_await sky::WaitForSeconds{kOrbitHandOver};
    if (MouseOrbit* orbit = mouseOrbit_.get()) {
        orbit->setEnabled(true);
        orbit->ResetPos();
    }
    startAnim = false;
}

}  // namespace stunts
