/*
 * Runs a scenario file line by line: run() vets and opens the file, tokenize() splits a line into
 * words, and execute() looks up the first word's handler and calls it with the runner as its
 * session. Handlers report back through check(), fail() and frames(), which share the counters and
 * the current line number. A stop signal travels as an exception from frames() up to run(), which
 * still prints the totals.
 */
#include "engine/app/ScenarioRunner.h"

#include <cctype>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/app/GameLoop.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Serialization.h"

namespace sky {

// The loop and the stream are held by reference, so both must outlive the runner.
ScenarioRunner::ScenarioRunner(GameLoop& loop, float frameDt, std::ostream& out)
    : loop_(loop), frameDt_(frameDt), out_(out) {}

std::vector<ScenarioRunner::Token> ScenarioRunner::tokenize(const std::string& line, std::string& error) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace((unsigned char)line[i])) {
            ++i;
            continue;
        }
        // Only a '#' that starts a word opens a comment: "a #b" gives "a", while "a#b" stays one
        // word.
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
                // A backslash keeps the next character as it is, so \" puts a quote inside the
                // word and \n gives a plain n.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                t.text += line[i++];
            }
            if (i >= line.size()) {
                error = "a quote is not closed";
                return {};
            }
            ++i;
        } else {
            // JSON arrays may hold spaces: keep brackets together.
            int depth = 0;
            // Spaces split only at depth 0: "[1, 2] x" gives "[1, 2]" and "x". A bracket left open
            // takes the rest of the line.
            while (i < line.size() && (depth > 0 || !std::isspace((unsigned char)line[i]))) {
                if (line[i] == '[' || line[i] == '{') ++depth;
                if (line[i] == ']' || line[i] == '}') --depth;
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::string ScenarioRunner::join(const std::vector<Token>& t) {
    std::string line;
    for (auto& tok : t) line += (line.empty() ? "" : " ") + (tok.quoted ? "\"" + tok.text + "\"" : tok.text);
    return line;
}

void ScenarioRunner::fail(const std::string& message) {
    ++failed_;
    out_ << file_ << ":" << line_ << ": " << message << "\n";
}

// The only place that raises the passed count; a command that merely succeeds is not counted.
void ScenarioRunner::check(const ScenarioOutcome& o, const std::string& what) {
    if (o.ok) ++passed_;
    else fail(what + ": " + (o.detail.empty() ? std::string("failed") : "actual " + o.detail));
}

namespace {
// Thrown out of whatever command is running when a signal stops the scenario.
struct Stopped {
    int signal;
};
// Throwing unwinds out of a handler at any depth. Stopped is not a std::exception, so a handler
// that catches those does not swallow it.
void stopIfSignalled() {
    if (int sig = Application::stopSignal()) throw Stopped{sig};
}
const char* signalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"; }

// Larger files are not scenarios: a scenario is a few hundred lines.
constexpr std::uintmax_t kMaxScenarioBytes = 16u * 1024 * 1024;

std::string refusedFile(const std::filesystem::path& file) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return "cannot read the scenario file";
    if (std::filesystem::is_directory(status)) return "is a folder, not a scenario file";
    // Checked before opening, because opening a named pipe for reading can block until something
    // writes to it.
    if (!std::filesystem::is_regular_file(status)) return "is not a regular file; a scenario is a text file";
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return "cannot read the scenario file";
    if (size > kMaxScenarioBytes)
        return "is " + std::to_string(size / (1024 * 1024)) + " MiB; a scenario file may hold at most 16 MiB";
    return {};
}
}  // namespace

// The signal is tested before each frame and once after the last, so one that arrives during the
// final frame still stops the scenario. With n of 0 or less only that last test runs.
void ScenarioRunner::frames(int n) {
    for (int i = 0; i < n; ++i) {
        stopIfSignalled();
        loop_.frame(frameDt_);
    }
    stopIfSignalled();
}

int ScenarioRunner::run(const std::filesystem::path& file) {
    file_ = file.string();
    std::string refused = refusedFile(file);
    std::ifstream in;
    if (refused.empty()) {
        in.open(file);
        if (!in) refused = "cannot read the scenario file";
    }
    if (!refused.empty()) {
        out_ << file_ << ": " << refused << "\n0 passed, 1 failed\n";
        return 1;
    }
    std::string text;
    int stoppedBy = 0;
    while (std::getline(in, text)) {
        // Commands that run no frames never test the signal themselves, so it is tested between
        // lines too. Leaving before the line count goes up makes the report name the last line
        // taken up.
        if (int sig = Application::stopSignal()) {
            stoppedBy = sig;
            break;
        }
        // Blank and comment lines count too, so reported numbers match the file.
        ++line_;
        std::string err;
        std::vector<Token> t = tokenize(text, err);
        // A malformed line counts as one failure and the run goes on with the next.
        if (!err.empty()) {
            fail(err);
            continue;
        }
        if (t.empty()) continue;
        try {
            execute(t);
        } catch (const Stopped& s) {
            stoppedBy = s.signal;
            break;
        } catch (const ContentError&) {
            // Passed on to the caller, so the run ends here without a totals line.
            throw;
        } catch (const std::exception& e) {
            fail(text + ": " + e.what());
        }
    }
    if (stoppedBy) {
        // Counts as a failure and comes before the totals, so an interrupted run never reads as "0
        // failed". The exit status then comes from the signal, not from the counts.
        fail(std::string("stopped by ") + signalName(stoppedBy));
        Application::runStopHooks();
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    if (stoppedBy) return Application::stopStatus(stoppedBy);
    return failed_ > 0 ? 1 : 0;
}

// text_ is set before the handler runs, because line() hands it out while the command is working.
void ScenarioRunner::execute(const std::vector<Token>& t) {
    text_ = join(t);
    const ScenarioExtensions::Handler* h = ScenarioExtensions::command(t[0].text);
    if (!h) return fail("unknown command " + t[0].text);
    ScenarioOutcome o = (*h)(ScenarioArgs(t, this));
    if (!o.ok) fail(text_ + ": " + o.detail);
}

// The handler receives the words from t[from] on, so its first word is the expectation itself.
// With from = 1, "expect foo" has nothing at index 2, so an unregistered foo throws; under
// execute() that becomes a failed line in run().
ScenarioOutcome ScenarioRunner::expect(const std::vector<Token>& t, size_t from, ScenarioSession* session) {
    if (from >= t.size()) return {false, "expect what?"};
    const std::string& what = t[from].text;
    if (const auto* h = ScenarioExtensions::expectation(what))
        return (*h)(ScenarioArgs(std::vector<Token>(t.begin() + from, t.end()), session));
    // A word nobody registered: its object is still looked up first, so a wrong path is
    // reported as such.
    if (from + 1 >= t.size()) throw std::runtime_error("missing argument of expect " + what);
    PathResult r = resolveObjectPath(t[from + 1].text);
    if (!r.object) return {false, r.error};
    return {false, "unknown expectation " + what};
}

}  // namespace sky
