#pragma once
// The scenario commands, in one table: the command words and the words after "expect".
// The runner (engine/app) registers the built-in ones (store, load, run, call, expect,
// until...), the other layers theirs (key, pointer, tilt, click and the text checks from
// the UI, ad from the ads SDK, the analytics checks, autopilot and promo from the game).
// The runner dispatches every line through it and reports "unknown command" for a word
// nobody registered. A word registered twice stops the program at load.
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

namespace sky {

struct ScenarioOutcome {
    bool ok = true;
    std::string detail;  // the actual value, or why it failed
};

struct ScenarioToken {
    std::string text;
    bool quoted = false;  // written in double quotes: always a text
};

// The scenario being run, for the commands that need more than their words.
class ScenarioSession {
public:
    virtual ~ScenarioSession() = default;
    virtual void frames(int n) = 0;
    virtual float frameTime() const = 0;
    virtual std::ostream& out() = 0;
    virtual std::string where() const = 0;        // "file:line"
    virtual const std::string& line() const = 0;  // the running line, its words rejoined
    // Counts as an expectation: a pass, or a failure printed as "what: actual DETAIL".
    virtual void check(const ScenarioOutcome& outcome, const std::string& what) = 0;
    // A failure printed after file:line as it stands.
    virtual void fail(const std::string& message) = 0;
};

// The words after a command (or after the word of an expectation).
class ScenarioArgs {
public:
    ScenarioArgs() : tokens_(1) {}
    ScenarioArgs(std::initializer_list<std::string> words);
    ScenarioArgs(const std::vector<std::string>& words);
    // `tokens` starts with the command's (or expectation's) own word.
    ScenarioArgs(std::vector<ScenarioToken> tokens, ScenarioSession* session);

    size_t size() const { return tokens_.size() - 1; }
    bool empty() const { return size() == 0; }
    const std::string& operator[](size_t i) const { return tokens_[i + 1].text; }
    // The whole command as written, its own word first.
    const std::vector<ScenarioToken>& words() const { return tokens_; }
    // The running scenario; null when a test calls a handler directly.
    ScenarioSession* session() const { return session_; }

private:
    std::vector<ScenarioToken> tokens_;
    ScenarioSession* session_ = nullptr;
};

// Numbers of a scenario line: word `i` of `words` (0 is the command's own word) read as a
// number from `lo` to `hi`; anything else throws a std::runtime_error that names the
// command, the argument and the range ("frames: argument 1 ("-3") must be a whole
// number from 0 to 5184000").
double scenarioNumber(const std::vector<ScenarioToken>& words, size_t i, double lo, double hi);
long long scenarioWholeNumber(const std::vector<ScenarioToken>& words, size_t i, long long lo, long long hi);

class ScenarioExtensions {
public:
    // A command fails by returning !ok: the runner prints "LINE: DETAIL". Commands that
    // report otherwise do it through args.session() and return ok.
    using Handler = std::function<ScenarioOutcome(const ScenarioArgs& args)>;
    // A command word ("load", "key", "ad", "autopilot").
    static void addCommand(const std::string& word, Handler handler);
    // A word after "expect" ("scene", "text", "ads", "analytics").
    static void addExpectation(const std::string& word, Handler handler);
    // While any probe says it is busy (a download in flight), `until` paces its frames
    // to real time, so waits on network I/O are bounded in wall-clock time.
    static void addPacingProbe(std::function<bool()> busy);

    static const Handler* command(const std::string& word);
    static const Handler* expectation(const std::string& word);
    static bool busy();
};

}  // namespace sky
