// Where the cross-promotion module looks for the maker's server: --promo-url on the
// command line, and the scenario commands `promo serve DIR` (a local server for DIR on a
// free loopback port) and `promo stop`.
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/LocalFileServer.h"
#include "game/crosspromo/JOV_Lib/JOV_Settings_Data.h"

namespace stunts {

namespace {

namespace fs = std::filesystem;
using JOV_Lib::JOV_Settings_Data;
using sky::ScenarioOutcome;

std::unique_ptr<sky::LocalFileServer>& server() {
    static std::unique_ptr<sky::LocalFileServer> s;
    return s;
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// A relative folder is looked for from the working directory, then from the folder
// that holds the assets (the repository), so CTest's build folder finds assets/remote.
fs::path findFolder(const std::string& dir) {
    fs::path p(dir);
    if (p.is_absolute()) return isFolder(p) ? p : fs::path();
    if (isFolder(p)) return fs::absolute(p);
    fs::path fromRepo = sky::Resources::assetsDir().parent_path() / p;
    return isFolder(fromRepo) ? fromRepo : fs::path();
}

ScenarioOutcome serve(const std::string& dir) {
    fs::path folder = findFolder(dir);
    if (folder.empty()) return {false, "promo serve: no folder " + dir};
    if (server()) server()->stop();
    auto s = std::make_unique<sky::LocalFileServer>(folder);
    if (!s->start(0)) return {false, "promo serve: " + s->error()};
    JOV_Settings_Data::setServerOverride(s->baseUrl());
    sky::Log::debug("promo: serving " + folder.string() + " at " + s->baseUrl());
    server() = std::move(s);
    return {};
}

// The settings keep pointing at the stopped server, so later downloads fail to connect.
ScenarioOutcome stop() {
    if (!server()) return {true, "no promo server was running"};
    server()->stop();
    server().reset();
    sky::Log::debug("promo: server stopped");
    return {};
}

ScenarioOutcome promoCommand(const sky::ScenarioArgs& args) {
    if (args.size() == 2 && args[0] == "serve") return serve(args[1]);
    if (args.size() == 1 && args[0] == "stop") return stop();
    return {false, "write promo serve DIR or promo stop"};
}

const bool registered = [] {
    sky::ScenarioExtensions::addCommand("promo", promoCommand);
    sky::Application::addStartupHook([](const sky::CommandLine& cl, sky::GameLoop&) {
        if (cl.promoUrl.empty()) return;
        if (cl.promoUrl.rfind("http://", 0) != 0 && cl.promoUrl.rfind("https://", 0) != 0)
            sky::Log::warning("--promo-url " + cl.promoUrl + " is not an http or https address; downloads will fail");
        JOV_Settings_Data::setServerOverride(cl.promoUrl);
        sky::Log::debug("cross-promotion server: " + JOV_Settings_Data::serverOverride());
    });
    return true;
}();

}  // namespace

}  // namespace stunts
