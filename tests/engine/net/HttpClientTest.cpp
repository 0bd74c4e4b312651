/*
 * Runs the HTTP client against loopback servers and checks what a caller sees: status, text,
 * decoded image, error string and callbacks. The fixture registers routes that provoke one
 * behaviour each, such as a given status, body size, redirect chain or PNG, and starts the server
 * last. Tests submit a request and then drive the client themselves, mostly through waitDone,
 * because a finished transfer becomes visible only when poll() runs. Timeout, cancel and shutdown
 * tests use a socket that never answers instead of these routes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "NetTestSupport.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

using namespace std::chrono_literals;
using nettest::waitDone;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::setEcho(false);
        server.http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
        });
        server.http.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("error page", "text/plain");
        });
        server.http.Get("/bytes/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        server.http.Get("/chunked/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
            const size_t total = std::stoul(req.matches[1]);
            // The provider is called again with the number of bytes sent so far. For 1048577 it
            // writes sixteen pieces of 65536 bytes, then one of 1 byte, and calls done() at offset
            // 1048577. No total length is announced, so the client can notice an oversized body
            // only while receiving it.
            res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                const std::string piece(std::min<size_t>(64 * 1024, total - offset), 'y');
                return sink.write(piece.data(), piece.size());
            });
        });
        // The number is how many redirects must be followed: /redirect/2 leads to /redirect/1,
        // then to /redirect/0, which answers. The address is built when a request arrives because
        // the port is not known until start().
        server.http.Get("/redirect/(\\d+)", [this](const httplib::Request& req, httplib::Response& res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) res.set_content("arrived", "text/plain");
            else res.set_redirect(server.url("/redirect/" + std::to_string(left - 1)));
        });
        server.http.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Very wide but one pixel high, so the file stays far below the 4 MiB download limit and
        // the failure has to come after the download.
        server.http.Get("/png/wide", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(nettest::encodePng(nettest::solidImage(5000, 1, 1, 2, 3, 255)), "image/png");
        });
        server.http.Get("/png/small", [](const httplib::Request&, httplib::Response& res) {
            sky::RgbaImage image = nettest::solidImage(3, 2, 10, 20, 30, 255);
            // Bottom-right pixel differs so that row order and width are both checked.
            uint8_t* last = &image.rgba[(1 * 3 + 2) * 4];
            // The offset (1 * 3 + 2) * 4 is 20, so these are bytes 20 to 23 of the 24 in a 3 by 2
            // image. Alpha 128 also shows that partial transparency survives.
            last[0] = 200, last[1] = 100, last[2] = 50, last[3] = 128;
            res.set_content(nettest::encodePng(image), "image/png");
        });
        // Runs before route matching, so it counts requests that match no route too; Unhandled
        // lets normal routing go on. The counter is atomic because the server's threads write it
        // while the test reads it.
        server.http.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++hits;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.start();
    }

    nettest::TestServer server;
    std::atomic<int> hits{0};
};

TEST_F(HttpClientTest, TextArrivesThroughPoll) {
    sky::HttpClient client;
    auto request = client.getText(server.url("/hello"));
    ASSERT_TRUE(waitDone(client, *request));
    EXPECT_TRUE(request->ok()) << request->error();
    EXPECT_EQ(request->httpStatus(), 200);
    EXPECT_EQ(request->text(), "hi there");
    EXPECT_EQ(client.pendingCount(), 0u);
}

// Each path sits exactly on a limit: 1048576 bytes is 1 MiB, sent once with a known length and
// once in chunks, and five redirects are followed. FailuresGiveClearErrors goes one step further
// on each, so the two tests together pin the limits down.
TEST_F(HttpClientTest, LimitsThatStillPass) {
    sky::HttpClient client;
    for (const std::string path : {"/bytes/1048576", "/chunked/1048576", "/redirect/5"}) {
        auto request = client.getText(server.url(path));
        ASSERT_TRUE(waitDone(client, *request)) << path;
        EXPECT_TRUE(request->ok()) << path << ": " << request->error();
    }
}

struct FailureCase {
    const char* name;
    sky::HttpKind kind;
    std::string path;  // on the test server; empty means `url`
    std::string url;
    std::string expectedError;  // error must start with this
    // 0 means the status is not checked.
    int expectedStatus;
};

// All rows share one client, so a failure must also leave it usable for the next row. The size
// rows are one byte over: 1048577 for text and 4194305 (4 * 1024 * 1024 + 1) for images. Their
// status stays 200 because the server did answer; the error is the client's own.
TEST_F(HttpClientTest, FailuresGiveClearErrors) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/x";
    const std::vector<FailureCase> cases = {
        {"not found", sky::HttpKind::Text, "/status/404", "", "HTTP 404", 404},
        {"server error", sky::HttpKind::RgbaImage, "/status/503", "", "HTTP 503", 503},
        {"connection refused", sky::HttpKind::Text, "", refused, "network error: Couldn't connect to server", 0},
        {"text over 1 MiB", sky::HttpKind::Text, "/bytes/1048577", "", "response too large", 200},
        {"chunked text over 1 MiB", sky::HttpKind::Text, "/chunked/1048577", "", "response too large", 200},
        {"image over 4 MiB", sky::HttpKind::RgbaImage, "/bytes/4194305", "", "response too large", 200},
        {"six redirects", sky::HttpKind::Text, "/redirect/6", "", "network error: Number of redirects", 0},
        {"redirect to a file", sky::HttpKind::Text, "/to-file", "", "network error: ", 0},
        {"text as image", sky::HttpKind::RgbaImage, "/hello", "", "no usable image", 200},
        {"image too large to decode", sky::HttpKind::RgbaImage, "/png/wide", "", "no usable image", 200},
    };
    sky::HttpClient client;
    for (const auto& c : cases) {
        const std::string url = c.path.empty() ? c.url : server.url(c.path);
        auto request = c.kind == sky::HttpKind::Text ? client.getText(url) : client.getImage(url);
        ASSERT_TRUE(waitDone(client, *request)) << c.name;
        EXPECT_FALSE(request->ok()) << c.name;
        // rfind with position 0 can match only at the start, so this is a prefix test that leaves
        // room for further detail in the message.
        EXPECT_EQ(request->error().rfind(c.expectedError, 0), 0u) << c.name << ": " << request->error();
        if (c.expectedStatus != 0) {
            EXPECT_EQ(request->httpStatus(), c.expectedStatus) << c.name;
        }
        // A failed request must not hand out partial data, even when much of the body had arrived.
        EXPECT_TRUE(request->text().empty()) << c.name;
        EXPECT_TRUE(request->image().empty()) << c.name;
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    sky::HttpClient client;
    const std::string hostPort = server.url("").substr(std::string("http://").size());
    const std::vector<std::string> urls = {"ftp://" + hostPort + "/hello", "file:///etc/passwd",
                                           "gopher://" + hostPort + "/", "127.0.0.1/hello", ""};
    for (const std::string& url : urls) {
        auto request = client.getText(url);
        EXPECT_FALSE(request->isDone()) << "results only arrive through poll";
        // A single poll without waiting has to be enough, so the refusal must be ready by the time
        // getText returns.
        client.poll();
        ASSERT_TRUE(request->isDone()) << url;
        EXPECT_FALSE(request->ok());
        EXPECT_FALSE(request->error().empty());
        // A network error would mean that a transfer was tried; a refused scheme has to give a
        // different message.
        EXPECT_EQ(request->error().find("network error"), std::string::npos) << request->error();
    }
    EXPECT_EQ(hits.load(), 0) << "a refused address must not reach any server";
    auto upper = client.getText("HTTP://" + hostPort + "/hello");
    ASSERT_TRUE(waitDone(client, *upper));
    EXPECT_TRUE(upper->ok()) << "the scheme is not case sensitive: " << upper->error();
}

TEST_F(HttpClientTest, PngDecodesToRgba) {
    sky::HttpClient client;
    auto request = client.getImage(server.url("/png/small"));
    ASSERT_TRUE(waitDone(client, *request));
    ASSERT_TRUE(request->ok()) << request->error();
    const sky::RgbaImage& image = request->image();
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    ASSERT_EQ(image.rgba.size(), 3u * 2u * 4u);
    EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin(), image.rgba.begin() + 4), (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(std::vector<uint8_t>(image.rgba.end() - 4, image.rgba.end()), (std::vector<uint8_t>{200, 100, 50, 128}));
    EXPECT_TRUE(request->text().empty());
}

TEST_F(HttpClientTest, CallbacksRunOnlyInsidePollOnTheCallingThread) {
    // Entries left by earlier tests must go, or an old one could satisfy the log check below.
    sky::Log::clear();
    sky::HttpClient client;
    auto request = client.getText(server.url("/hello"));
    std::vector<std::string> calls;
    std::thread::id callbackThread;
    request->onDone([&](sky::HttpRequest& r) {
        callbackThread = std::this_thread::get_id();
        calls.push_back("first " + r.text());
    });
    // Placed in the middle on purpose: the third callback must still run, and the exception must
    // end up in the log and not leave poll().
    request->onDone([](sky::HttpRequest&) { throw std::runtime_error("handler broke"); });
    request->onDone([&](sky::HttpRequest&) { calls.push_back("third"); });

    ASSERT_TRUE(client.waitForResult(10s));
    EXPECT_FALSE(request->isDone()) << "the worker finished, but nothing is visible before poll()";
    EXPECT_TRUE(calls.empty());

    client.poll();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(calls, (std::vector<std::string>{"first hi there", "third"}));
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(sky::Log::contains("handler broke"));

    client.poll();
    EXPECT_EQ(calls.size(), 2u) << "callbacks run once";
    request->onDone([&](sky::HttpRequest&) { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late") << "a callback added after completion runs at once";
}

TEST_F(HttpClientTest, HangingServerHitsTheTimeoutWithoutHoldingUpOthers) {
    nettest::SilentSocket silent;
    sky::HttpOptions options;
    // Well below the ten seconds waitDone allows by default, so the client's timeout fires before
    // the test gives up.
    options.totalTimeout = 1s;
    sky::HttpClient client(options);
    auto hanging = client.getText(silent.url("/settings.txt"));
    // Sent after the hanging request yet expected first. A client that worked through requests one
    // at a time would still be stuck on the silent socket.
    auto quick = client.getText(server.url("/hello"));
    ASSERT_TRUE(waitDone(client, *quick));
    EXPECT_TRUE(quick->ok());
    EXPECT_FALSE(hanging->isDone());

    ASSERT_TRUE(waitDone(client, *hanging));
    EXPECT_EQ(hanging->error().rfind("network error: Timeout was reached", 0), 0u) << hanging->error();
}

TEST_F(HttpClientTest, CancelEndsTheRequestWithoutCallbacks) {
    nettest::SilentSocket silent;
    sky::HttpClient client;
    auto request = client.getImage(silent.url("/icon.png"));
    bool called = false;
    request->onDone([&](sky::HttpRequest&) { called = true; });
    // Cancelling completes the request at once, without a poll(). The later poll() checks that
    // nothing is delivered afterwards.
    request->cancel();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "cancelled");
    client.poll();
    EXPECT_FALSE(called);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, DestructorDoesNotWaitForAHangingServer) {
    nettest::SilentSocket silent;
    // Held outside the block so that the request can be inspected after its client is gone.
    std::shared_ptr<sky::HttpRequest> request;
    bool called = false;
    const auto started = std::chrono::steady_clock::now();
    {
        sky::HttpClient client;  // default 30 s timeout
        sky::HttpClient::setCurrent(&client);
        request = client.getText(silent.url("/AppsList.txt"));
        request->onDone([&](sky::HttpRequest&) { called = true; });
        // Gives the transfer time to get under way, so the destructor has to break off a running
        // request and not just drop a queued one.
        std::this_thread::sleep_for(200ms);
        client.poll();
    }
    // Far below the 30 s the transfer would otherwise take.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "cancelled");
    EXPECT_FALSE(called);
    EXPECT_EQ(sky::HttpClient::current(), nullptr);
}

}  // namespace
