/*
 * Serves the files of one folder over HTTP on the loopback address. start() fixes the canonical
 * root, binds the port and hands the listening loop to a thread; each GET then goes through
 * resolve(), which maps the path to a file or refuses it, and the file is read whole into the
 * response. The request handler uses this object's root and port from the server's threads, so
 * both are set before listening begins, and stop() joins the thread before clearing the port.
 */
#include "engine/net/LocalFileServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace sky {

namespace fs = std::filesystem;

// Defined here so that the header needs only a pointer and does not pull in httplib.
struct LocalFileServer::Server {
    httplib::Server http;
};

namespace {

bool isText(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".txt" || ext == ".json";
}

std::string contentType(const fs::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

bool readWhole(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

void replaceAll(std::string& text, std::string_view token, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself contained the token
    // would not be expanded again and the loop ends.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

// True when `inner` is `outer` or lies below it (both canonical).
bool isWithin(const fs::path& inner, const fs::path& outer) {
    // Whole path components are compared, not characters: /data/promo2 is not within /data/promo,
    // though the text begins the same.
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

}  // namespace

LocalFileServer::LocalFileServer(fs::path root) : root_(std::move(root)) {}

LocalFileServer::~LocalFileServer() { stop(); }

std::string LocalFileServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::optional<fs::path> LocalFileServer::resolve(std::string_view requestPath) const {
    // The root is empty until start() has found the folder, so nothing resolves before that. The
    // size check also refuses a bare "/".
    if (canonicalRoot_.empty() || requestPath.size() < 2 || requestPath[0] != '/') return std::nullopt;
    const std::string_view rel = requestPath.substr(1);
    if (rel.find('\0') != std::string_view::npos || rel.find('\\') != std::string_view::npos) return std::nullopt;
    size_t begin = 0;
    // The <= lets a trailing slash produce one last empty segment: "a/" yields "a" and then "",
    // which is refused.
    while (begin <= rel.size()) {
        size_t end = rel.find('/', begin);
        if (end == std::string_view::npos) end = rel.size();
        const std::string_view segment = rel.substr(begin, end - begin);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        begin = end + 1;
    }
    std::error_code ec;
    // Resolves symlinks and fails for a missing file, so the containment test below judges the
    // real location and not the requested spelling.
    const fs::path file = fs::canonical(canonicalRoot_ / fs::path(std::string(rel)), ec);
    if (ec || !isWithin(file, canonicalRoot_) || !fs::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

bool LocalFileServer::start(int port) {
    // An earlier server must be gone before canonicalRoot_ changes, because its handler reads that
    // path.
    stop();
    error_.clear();
    std::error_code ec;
    canonicalRoot_ = fs::canonical(root_, ec);
    if (ec || !fs::is_directory(canonicalRoot_, ec)) {
        canonicalRoot_.clear();
        error_ = "promo server: no folder " + root_.string();
        Log::error(error_);
        return false;
    }

    auto server = std::make_unique<Server>();
    httplib::Server& http = server->http;
    // One request per connection and short waits: stop() must not sit on idle
    // keep-alive connections, since a scenario stops the server between frames.
    http.set_keep_alive_max_count(1);
    http.set_keep_alive_timeout(1);
    http.set_read_timeout(2, 0);
    http.set_write_timeout(5, 0);
    http.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<fs::path> file = resolve(req.path);
        std::string body;
        if (!file || !readWhole(*file, body)) {
            if (!file && req.path.find("..") != std::string::npos)
                Log::warning("promo server: refused " + req.path);
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        // Only text is rewritten; other files go out byte for byte, even if they happen to contain
        // the token.
        if (isText(*file)) replaceAll(body, kBaseToken, baseUrl());
        res.set_content(body, contentType(*file).c_str());
    });

    // Binding happens on the caller's thread, so a port that is taken is reported by start()
    // itself. Both branches end in the port number, or in a value of 0 or less on failure.
    int bound = port == 0 ? http.bind_to_any_port("127.0.0.1") : (http.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        error_ = "promo server: cannot listen on 127.0.0.1" + (port ? ":" + std::to_string(port) : std::string());
        Log::error(error_);
        return false;
    }
    // Set before the thread starts, because the handler reads it through baseUrl().
    port_ = bound;
    server_ = std::move(server);
    // The thread borrows the raw pointer; server_ keeps the object alive until stop() has joined.
    thread_ = std::thread([s = server_.get()] { s->http.listen_after_bind(); });
    // stop() only takes effect once the loop runs, so do not return before it does.
    for (int i = 0; i < 2000 && !server_->http.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Log::debug("promo server: serving " + canonicalRoot_.string() + " at " + baseUrl());
    return true;
}

void LocalFileServer::stop() {
    // Makes repeated calls harmless: start() and the destructor both call this whether or not a
    // server is running.
    if (!server_) return;
    server_->http.stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    // Logged before port_ is cleared, as baseUrl() is built from it.
    Log::debug("promo server: stopped " + baseUrl());
    port_ = 0;
}

}  // namespace sky
