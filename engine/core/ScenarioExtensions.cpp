/*
 * Keeps the word tables through which scenario lines find their handlers, a list of probes that
 * report pending work, and the parsing of numeric arguments. Layers add handlers at startup; the
 * runner looks a word up and calls the handler with a ScenarioArgs, whose first token is the
 * command's own word. Handlers pass those words to the number readers, which throw a message
 * naming the command and argument.
 */
#include "engine/core/ScenarioExtensions.h"

#include <charconv>
#include <cmath>
#include <map>
#include <cstdio>
#include <stdexcept>

namespace sky {
namespace {
using Table = std::map<std::string, ScenarioExtensions::Handler>;
Table& commands() {
    static Table m;
    return m;
}
Table& expectations() {
    static Table m;
    return m;
}
std::vector<std::function<bool()>>& probes() {
    static std::vector<std::function<bool()>> p;
    return p;
}

void add(Table& table, const char* what, const std::string& word, ScenarioExtensions::Handler h) {
    // Two layers claiming one word would make the winner depend on link order.
    if (!table.emplace(word, std::move(h)).second)
        throw std::logic_error("the scenario " + std::string(what) + " \"" + word + "\" is registered twice");
}

// The pointer stays good after later registrations: a std::map doesn't move its entries, and
// nothing here removes one.
const ScenarioExtensions::Handler* find(const Table& table, const std::string& word) {
    auto it = table.find(word);
    return it == table.end() ? nullptr : &it->second;
}
}  // namespace

// Starts with one empty token in place of the command word, which size() and operator[] skip:
// {"a", "b"} gives three tokens, size() 2 and args[0] "a".
ScenarioArgs::ScenarioArgs(std::initializer_list<std::string> words) : tokens_(1) {
    for (const std::string& w : words) tokens_.push_back({w});
}
ScenarioArgs::ScenarioArgs(const std::vector<std::string>& words) : tokens_(1) {
    for (const std::string& w : words) tokens_.push_back({w});
}
ScenarioArgs::ScenarioArgs(std::vector<ScenarioToken> tokens, ScenarioSession* session)
    : tokens_(std::move(tokens)), session_(session) {
    // size() subtracts one from an unsigned count, so an empty list would wrap around to a huge
    // size.
    if (tokens_.empty()) tokens_.resize(1);
}

void ScenarioExtensions::addCommand(const std::string& w, Handler h) { add(commands(), "command", w, std::move(h)); }
void ScenarioExtensions::addExpectation(const std::string& w, Handler h) {
    add(expectations(), "expectation", w, std::move(h));
}
void ScenarioExtensions::addPacingProbe(std::function<bool()> busy) { probes().push_back(std::move(busy)); }

const ScenarioExtensions::Handler* ScenarioExtensions::command(const std::string& w) { return find(commands(), w); }
const ScenarioExtensions::Handler* ScenarioExtensions::expectation(const std::string& w) {
    return find(expectations(), w);
}
bool ScenarioExtensions::busy() {
    for (auto& p : probes())
        if (p()) return true;
    return false;
}

namespace {
const std::string& numberWord(const std::vector<ScenarioToken>& words, size_t i) {
    if (i >= words.size())
        throw std::runtime_error("missing argument " + std::to_string(i) + " of " + (words.empty() ? "" : words[0].text));
    return words[i].text;
}
// Indexes without a check, so numberWord must have accepted `i` first.
std::string argName(const std::vector<ScenarioToken>& words, size_t i) {
    return words[0].text + ": argument " + std::to_string(i) + " (\"" + words[i].text + "\")";
}
std::string shown(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

double scenarioNumber(const std::vector<ScenarioToken>& words, size_t i, double lo, double hi) {
    const std::string& w = numberWord(words, i);
    double v = 0;
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be consumed: "3x" stops at the x and is refused. from_chars accepts
    // "inf" and "nan", and a NaN would slip past both range comparisons, hence the isfinite test.
    if (r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(v) || v < lo || v > hi)
        throw std::runtime_error(argName(words, i) + " must be a number from " + shown(lo) + " to " + shown(hi));
    return v;
}

long long scenarioWholeNumber(const std::vector<ScenarioToken>& words, size_t i, long long lo, long long hi) {
    const std::string& w = numberWord(words, i);
    long long v = 0;
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    // "2.5" and "1e3" stop after the first digits and are refused, not truncated.
    if (r.ec != std::errc() || r.ptr != w.data() + w.size() || v < lo || v > hi)
        throw std::runtime_error(argName(words, i) + " must be a whole number from " + std::to_string(lo) + " to " +
                                 std::to_string(hi));
    return v;
}

}  // namespace sky
