#pragma once
// The push-messaging service. Subscribing to the registration-token event registers the
// app: a token is issued after a delay (analytics settings "push.tokenDelay") and handed
// to every token subscriber; a later subscriber gets the same token on the next frame.
// Messages arrive through the message event: those listed in the settings (timed from the
// first message subscription) and any passed to deliverMessage. Every callback runs on
// the main thread. The token is a credential: this service never writes it anywhere.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sky {

struct PushMessage {
    std::string from;       // the sender
    std::string messageId;
    std::vector<std::pair<std::string, std::string>> data;
};

class PushMessaging {
public:
    using SubscriptionId = uint64_t;
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const PushMessage& message)>;

    static SubscriptionId subscribeTokenReceived(TokenHandler handler);
    static SubscriptionId subscribeMessageReceived(MessageHandler handler);
    static void unsubscribe(SubscriptionId id);  // unknown ids are ignored
    static bool subscribed(SubscriptionId id);

    // Hands a message to the message subscribers on the next frame.
    static void deliverMessage(PushMessage message);

    static bool hasToken();
    static void reset();  // no subscribers, no token, nothing pending
};

}  // namespace sky
