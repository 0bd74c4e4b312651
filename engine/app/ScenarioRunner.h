#pragma once
// Runs a scenario file: one command a line, '#' comments. Every line goes through the one
// command table (engine/core/ScenarioExtensions.h); the built-in commands live in
// ScenarioBuiltins.cpp. Prints every failed expectation with file, line, expected and
// actual, and ends with "N passed, N failed".
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/ScenarioExtensions.h"

namespace sky {

class GameLoop;

class ScenarioRunner : public ScenarioSession {
public:
    ScenarioRunner(GameLoop& loop, float frameDt, std::ostream& out);
    // Returns the process exit status: 0 when every expectation held, 1 otherwise.
    int run(const std::filesystem::path& file);
    int passed() const { return passed_; }
    int failed() const { return failed_; }

    using Token = ScenarioToken;
    static std::vector<Token> tokenize(const std::string& line, std::string& error);
    // The expectation that t[from] names, with its words after it.
    static ScenarioOutcome expect(const std::vector<Token>& t, size_t from, ScenarioSession* session);
    // The words rejoined as written (quotes kept), for messages.
    static std::string join(const std::vector<Token>& t);

    // ScenarioSession
    void frames(int n) override;
    float frameTime() const override { return frameDt_; }
    std::ostream& out() override { return out_; }
    std::string where() const override { return file_ + ":" + std::to_string(line_); }
    const std::string& line() const override { return text_; }
    void check(const ScenarioOutcome& outcome, const std::string& what) override;
    void fail(const std::string& message) override;

private:
    void execute(const std::vector<Token>& t);

    GameLoop& loop_;
    float frameDt_;
    std::ostream& out_;
    std::string file_;
    int line_ = 0;
    std::string text_;  // the running line, rejoined
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace sky
