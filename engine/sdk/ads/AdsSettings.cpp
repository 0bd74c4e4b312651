/*
 * Ties the keys of the ads settings to the fields of AdsSettings and Reward, with a check beside
 * each value that has a limited range or form. parse() fills a default-built AdsSettings through
 * these bindings.
 */
#include "engine/sdk/ads/AdsSettings.h"

#include "engine/core/ContentReader.h"
#include "engine/core/Resources.h"

namespace sky {
namespace {
// A check returns an empty string for a good value and otherwise says what was expected. NaN fails
// the comparison, so it gets the message too.
std::string seconds(double s) { return s >= 0 ? "" : "a number of seconds, 0 or more"; }
std::string positiveSeconds(double s) { return s > 0 ? "" : "a number of seconds, more than 0"; }
std::string testDevice(const std::string& id) {
    return AdsSettings::isTestDeviceId(id) ? "" : "a device id of 32 upper-case hexadecimal digits";
}
}  // namespace

void Reward::reflect(RecordBuilder<Reward>& r) {
    // The std::string in one branch makes the whole conditional a std::string, as in the checks
    // above.
    r.field("amount", &Reward::amount, [](double a) { return a >= 0 ? "" : std::string("a number, 0 or more"); });
    r.field("type", &Reward::type);
}

void AdsSettings::reflect(RecordBuilder<AdsSettings>& r) {
    r.field("initialiseLatency", &AdsSettings::initialiseLatency, seconds);
    r.field("loadLatency", &AdsSettings::loadLatency, seconds);
    r.field("countdownSeconds", &AdsSettings::countdownSeconds, positiveSeconds);
    // The word "fail" stands for true, because the field is loadsFail.
    r.flag("loads", &AdsSettings::loadsFail, "fail", "succeed");
    r.field("failureMessage", &AdsSettings::failureMessage);
    r.field("reward", &AdsSettings::reward);
    r.field("testDevices", &AdsSettings::testDevices, testDevice);
}

// The length must be exact, and lower-case letters are refused: no conversion takes place.
bool AdsSettings::isTestDeviceId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

AdsSettings AdsSettings::parse(std::string_view text, const std::string& file) {
    AdsSettings s;
    readContent(s, parseContent(text, file), file);
    return s;
}

AdsSettings AdsSettings::loadFile(const std::filesystem::path& file) { return readSettingsFile<AdsSettings>(file, "Ads settings"); }

std::filesystem::path AdsSettings::defaultFile() { return Resources::assetsDir() / "sdk" / "ads.json"; }

}  // namespace sky
