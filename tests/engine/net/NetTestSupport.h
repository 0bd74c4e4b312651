#pragma once
// Loopback servers and waiting helpers for the download tests.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/core/RgbaImage.h"

namespace nettest {

// A cpp-httplib server on 127.0.0.1 with an ephemeral port; routes are added to
// `http` before start().
class TestServer {
public:
    ~TestServer();
    void start();
    std::string url(const std::string& path) const;
    httplib::Server http;

private:
    std::thread thread_;
    int port_ = 0;
};

// A socket that listens and never answers: connections succeed, nothing comes back.
class SilentSocket {
public:
    SilentSocket();
    ~SilentSocket();
    std::string url(const std::string& path) const;

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port nobody listens on.
int closedPort();

// Polls like the main loop does until the request is done or `limit` passes.
bool waitDone(sky::HttpClient& client, const sky::HttpRequest& request,
              std::chrono::milliseconds limit = std::chrono::seconds(10));

std::string encodePng(const sky::RgbaImage& image);
sky::RgbaImage solidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace nettest
