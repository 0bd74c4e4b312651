#pragma once
// A read-only web server for one folder on 127.0.0.1, run on a thread of its own.
// Scenarios and tests point the cross-promotion addresses at it; the tool
// skyway-promoserver runs it by hand.
//
// Requests never leave the folder: "..", "." and empty segments, backslashes and
// paths that resolve (through symlinks) outside the folder get 404. Text files
// (.txt, .json) may carry the token {{base}}, served as baseUrl(), so a fixture
// catalogue can name its own icon addresses whatever port the server got.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace sky {

class LocalFileServer {
public:
    static constexpr std::string_view kBaseToken = "{{base}}";

    explicit LocalFileServer(std::filesystem::path root);
    ~LocalFileServer();  // stops
    LocalFileServer(const LocalFileServer&) = delete;
    LocalFileServer& operator=(const LocalFileServer&) = delete;

    // Port 0 picks a free one. False, with error() set, if the folder is missing or
    // the port cannot be bound.
    bool start(int port = 0);
    void stop();

    bool running() const { return server_ != nullptr; }
    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT/"
    const std::filesystem::path& root() const { return root_; }
    const std::string& error() const { return error_; }

    // The file a request path ("/a/b.txt") names, or nothing if it may not be served.
    std::optional<std::filesystem::path> resolve(std::string_view requestPath) const;

private:
    struct Server;

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    std::unique_ptr<Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::string error_;
};

}  // namespace sky
