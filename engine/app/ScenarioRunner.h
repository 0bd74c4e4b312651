#pragma once
// Runs a scenario file: one command a line, '#' comments. Prints every failed
// expectation with file, line, expected and actual, and ends with "N passed, N failed".
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/app/ScenarioExtensions.h"

namespace sky {

class GameLoop;

class ScenarioRunner {
public:
    ScenarioRunner(GameLoop& loop, float frameDt, std::ostream& out);
    // Returns the process exit status: 0 when every expectation held, 1 otherwise.
    int run(const std::filesystem::path& file);
    int passed() const { return passed_; }
    int failed() const { return failed_; }

    struct Token {
        std::string text;
        bool quoted = false;
    };
    static std::vector<Token> tokenize(const std::string& line, std::string& error);

private:
    void execute(const std::vector<Token>& t);
    ScenarioOutcome expect(const std::vector<Token>& t, size_t from);
    void until(const std::vector<Token>& t);
    void record(const ScenarioOutcome& o, const std::string& what);
    void fail(const std::string& message);
    void frames(int n);

    GameLoop& loop_;
    float frameDt_;
    std::ostream& out_;
    std::string file_;
    int line_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    bool started_ = false;
};

}  // namespace sky
