/*
 * Supplies the loopback endpoints and image data that the network tests run on. The HTTP server
 * and the raw sockets get a free port from the system and read it back, so url() is useful only
 * after that: after start() for TestServer, after construction for SilentSocket.
 */
#include "NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace nettest {

namespace {
int bindLoopback(int fd) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to choose a free port; getsockname then tells which one it was.
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}
}  // namespace

TestServer::~TestServer() {
    http.stop();
    // stop() has to come first, since the thread stays in listen_after_bind until then.
    if (thread_.joinable()) thread_.join();
}

void TestServer::start() {
    port_ = http.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server cannot bind");
    // The port is bound before the thread starts, and the loop below holds the caller until the
    // server is running.
    thread_ = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

SilentSocket::SilentSocket() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    port_ = bindLoopback(fd_);
    // Nothing calls accept(): the kernel completes connections into the backlog by itself, so
    // clients connect and then wait.
    listen(fd_, 16);
}

SilentSocket::~SilentSocket() { close(fd_); }

std::string SilentSocket::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = bindLoopback(fd);
    close(fd);
    return port;
}

// These polls also deliver results for the client's other requests.
bool waitDone(sky::HttpClient& client, const sky::HttpRequest& request, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        client.poll();
        if (request.isDone()) return true;
        client.waitForResult(std::chrono::milliseconds(20));
    }
    return false;
}

std::string encodePng(const sky::RgbaImage& image) {
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The data may come in several calls, so each one appends.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
        },
        &out, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return out;
}

sky::RgbaImage solidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    sky::RgbaImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

}  // namespace nettest
