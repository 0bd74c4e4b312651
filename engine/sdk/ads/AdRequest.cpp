/*
 * Fills a request step by step, storing each value in its own field and as text in entries_.
 * Adders append and setters overwrite, so two setGender calls leave one gender but two entries.
 * build() copies the request, so the builder can be used further without changing requests already
 * built.
 */
#include "engine/sdk/ads/AdRequest.h"

#include <cstdio>

namespace sky {

AdRequestBuilder& AdRequestBuilder::addTestDevice(std::string deviceId) {
    // The text is made before the move below empties deviceId.
    request_.entries_.push_back("testDevice " + deviceId);
    request_.testDevices_.push_back(std::move(deviceId));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::addKeyword(std::string keyword) {
    request_.entries_.push_back("keyword " + keyword);
    request_.keywords_.push_back(std::move(keyword));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::setGender(Gender gender) {
    const char* name = gender == Gender::Male ? "male" : gender == Gender::Female ? "female" : "unknown";
    request_.entries_.push_back(std::string("gender ") + name);
    request_.gender_ = gender;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::setBirthday(Date birthday) {
    char text[32];
    // Zero-padded, so 2001, 2, 3 gives "2001-02-03"; the date's ranges are not checked.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", birthday.year, birthday.month, birthday.day);
    request_.entries_.push_back(std::string("birthday ") + text);
    request_.birthday_ = birthday;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool childDirected) {
    request_.entries_.push_back(std::string("childDirected ") + (childDirected ? "true" : "false"));
    request_.childDirected_ = childDirected;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::addExtra(std::string key, std::string value) {
    request_.entries_.push_back("extra " + key + "=" + value);
    request_.extras_.emplace_back(std::move(key), std::move(value));
    return *this;
}

// The first match wins: after adding k=1 and then k=2, it returns "1".
std::string AdRequest::extra(const std::string& key) const {
    for (const auto& [k, v] : extras_)
        if (k == key) return v;
    return {};
}

}  // namespace sky
