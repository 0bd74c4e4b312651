#pragma once
// What an ad request carries: test devices, keywords, the user's gender and birthday,
// the child-directed tag and network extras. Built with AdRequest::Builder (AdRequestBuilder); entries()
// lists every builder call in the order it was made.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sky {

enum class Gender { Unknown, Male, Female };

struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;
    friend bool operator==(const Date&, const Date&) = default;
};

class AdRequestBuilder;

class AdRequest {
public:
    // The id that marks the emulator as a test device.
    static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

    using Builder = AdRequestBuilder;

    const std::vector<std::string>& testDevices() const { return testDevices_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    Gender gender() const { return gender_; }
    const std::optional<Date>& birthday() const { return birthday_; }
    const std::optional<bool>& childDirected() const { return childDirected_; }
    const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }
    std::string extra(const std::string& key) const;  // "" when absent

    // "testDevice SIMULATOR", "keyword game", "gender male", "birthday 1985-01-01",
    // "childDirected false", "extra color_bg=9B30FF"
    const std::vector<std::string>& entries() const { return entries_; }

private:
    friend class AdRequestBuilder;
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    Gender gender_ = Gender::Unknown;
    std::optional<Date> birthday_;
    std::optional<bool> childDirected_;
    std::vector<std::pair<std::string, std::string>> extras_;
    std::vector<std::string> entries_;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addTestDevice(std::string deviceId);
    AdRequestBuilder& addKeyword(std::string keyword);
    AdRequestBuilder& setGender(Gender gender);
    AdRequestBuilder& setBirthday(Date birthday);
    AdRequestBuilder& tagForChildDirectedTreatment(bool childDirected);
    AdRequestBuilder& addExtra(std::string key, std::string value);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace sky
