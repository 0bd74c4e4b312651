// The scenario runner's own commands and expectations, registered in the same table as
// those of the other layers:
//   store set|expect int|float|string KEY VALUE   store expect-missing KEY
//   load INDEX|NAME   run SECONDS   frames N   call PATH METHOD [ARG]
//   set|get PATH COMPONENT.FIELD [VALUE]   teleport PATH X Y Z | to PATH2 [DX DY DZ]
//   dump PATH   expect ...   until CONDITION [within SECONDS]
//   expect scene|timescale|log|no-log|active|field|position|near ...
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/app/ScenarioRunner.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/ObjectReader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/store/KeyValueStore.h"

namespace sky {
namespace {

// A store may hold any 32-bit float, so a scenario can write what a damaged store holds:
// "nan", "inf" and "-inf" as well as the finite range.
float storedFloat(const std::vector<ScenarioToken>& words) {
    // Word 4 is VALUE in "store set float KEY VALUE". It is lowered in a copy, so "NaN" and "INF"
    // match as well.
    if (words.size() > 4) {
        std::string w = words[4].text;
        for (char& c : w) c = (char)std::tolower((unsigned char)c);
        if (w == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (w == "inf") return std::numeric_limits<float>::infinity();
        if (w == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return (float)scenarioNumber(words, 4, -FLT_MAX, FLT_MAX);
}
using json = nlohmann::json;
using Tokens = std::vector<ScenarioToken>;

// The detail of an outcome is what a report can show: the value found, or the reason for a
// failure.
ScenarioOutcome ok(std::string detail = {}) { return {true, std::move(detail)}; }
ScenarioOutcome bad(std::string detail) { return {false, std::move(detail)}; }

// A value as written in scene files; a quoted token or one that is not JSON is a text.
json valueOf(const ScenarioToken& t) {
    // Quoting decides the type: 5 is a number and "5" a text, true is a boolean and "true" a text.
    if (t.quoted) return t.text;
    // The false turns exceptions off, so text that is not JSON comes back as a discarded value and
    // a bare word such as Player needs no quotes.
    json j = json::parse(t.text, nullptr, false);
    if (j.is_discarded()) return t.text;
    return j;
}

std::string show(const json& j) { return j.is_string() ? "\"" + j.get<std::string>() + "\"" : j.dump(); }

// The tolerance grows with the larger value, and the 1e-6 covers values near zero. Against 100,
// 100.01 is close (0.01 apart, about 0.010002 allowed) and 100.02 is not.
bool closeEnough(double a, double e) { return std::abs(a - e) <= 1e-4 * std::max(std::abs(a), std::abs(e)) + 1e-6; }

// Compares loosely where a scenario's spelling may differ from the stored type. The order of the
// arguments matters, as two of the rules look at the actual value's type and the expected one's
// separately.
bool equalJson(const json& a, const json& e) {
    if (a.is_number() && e.is_number()) return closeEnough(a.get<double>(), e.get<double>());
    // Lets a boolean field be checked against 1 or 0; a number that is not zero stands for true.
    if (a.is_boolean() && e.is_number()) return a.get<bool>() == (e.get<double>() != 0);
    // Goes element by element so that numbers inside vectors get the same tolerance; plain array
    // equality would demand exact values.
    if (a.is_array() && e.is_array()) {
        if (a.size() != e.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!equalJson(a[i], e[i])) return false;
        return true;
    }
    // A string field holding 5 matches an unquoted 5, which valueOf has parsed as a number,
    // because the number is written back as text first.
    if (a.is_string() && !e.is_string()) return a.get<std::string>() == e.dump();
    return a == e;
}

// Evaluates "actual op expected" and returns the actual value as the detail whether or not it
// holds, so a failed check can show what was found.
ScenarioOutcome compare(const json& actual, const std::string& op, const json& expected) {
    bool holds = false;
    if (op == "==") holds = equalJson(actual, expected);
    else if (op == "!=") holds = !equalJson(actual, expected);
    else {
        if (!actual.is_number() || !expected.is_number())
            return bad(show(actual) + " (" + op + " compares numbers only)");
        double a = actual.get<double>(), e = expected.get<double>();
        // The ordering operators share the tolerance of ==, so they agree with it: 1.00001 against
        // 1 satisfies >= and <= but neither > nor <.
        if (op == "<") holds = a < e && !closeEnough(a, e);
        else if (op == "<=") holds = a <= e || closeEnough(a, e);
        else if (op == ">") holds = a > e && !closeEnough(a, e);
        else if (op == ">=") holds = a >= e || closeEnough(a, e);
        else return bad("unknown comparison " + op);
    }
    return {holds, show(actual)};
}

bool isOp(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">="; }

// The result of findField. Test field, not component, for success: component is already set when
// the field name turns out to be unknown. The pointers are borrowed from the object and its type.
struct FieldRef {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    std::vector<std::string> subPath;  // record fields / [i] below the field
    std::string error;
};

// Splits a description at its dots. "Car.wheels[2].radius" gives the component Car, the field
// wheels and the subPath "[2]", "radius". Nothing below the field is looked up here; readField
// does that on the saved value.
FieldRef findField(GameObject& g, const std::string& desc) {
    FieldRef r;
    size_t dot = desc.find('.');
    if (dot == std::string::npos) {
        r.error = "write COMPONENT.FIELD, not " + desc;
        return r;
    }
    std::string comp = desc.substr(0, dot);
    std::string rest = desc.substr(dot + 1);
    std::vector<std::string> parts;
    std::stringstream ss(rest);
    for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
    r.component = g.getComponent(comp);
    if (!r.component) {
        r.error = g.path() + " has no component " + comp;
        return r;
    }
    std::string fieldName = parts[0];
    std::string index;
    // The bracket part of the first name is cut off, since the type knows the field by its bare
    // name, and becomes the first step of the subPath.
    if (size_t br = fieldName.find('['); br != std::string::npos) {
        index = fieldName.substr(br);
        fieldName = fieldName.substr(0, br);
    }
    r.field = r.component->type().findField(fieldName);
    if (!r.field) {
        r.error = comp + " has no field " + fieldName;
        return r;
    }
    if (!index.empty()) r.subPath.push_back(index);
    for (size_t i = 1; i < parts.size(); ++i) r.subPath.push_back(parts[i]);
    return r;
}

// Reads through the field's own save function, so what is compared or printed is the JSON form of
// the value. After a failure, out may hold the value of an outer level and should not be used.
ScenarioOutcome readField(GameObject& g, const std::string& desc, json& out) {
    FieldRef f = findField(g, desc);
    if (!f.field) return bad(f.error);
    SaveContext ctx;
    ctx.forDisplay = true;
    out = f.field->save(*f.component, ctx);
    for (const std::string& p : f.subPath) {
        if (p.front() == '[') {
            // stoul reads the digits after the bracket and stops at the closing one: "[2]" gives
            // 2.
            size_t i = std::stoul(p.substr(1));
            if (!out.is_array() || i >= out.size()) return bad("no element " + p + " in " + desc);
            // The assignment takes its argument by value, so the element is copied before the
            // array that holds it is replaced. The member case below relies on the same.
            out = out[i];
        } else {
            if (!out.is_object() || !out.contains(p)) return bad("no member " + p + " in " + desc);
            out = out[p];
        }
    }
    return ok();
}

// Resolves a path to an object, or returns null with the reason in err. On success err is left as
// it was.
GameObject* need(const std::string& path, std::string& err) {
    PathResult r = resolveObjectPath(path);
    if (!r.object) err = r.error;
    return r.object;
}

// A coordinate or tolerance: any number a float holds, named when it is not one.
float num(const ScenarioToken& t) {
    float v = 0;
    auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    // The end check refuses trailing text such as "3m", and isfinite refuses "inf" and "nan",
    // which from_chars reads as floats.
    if (r.ec != std::errc() || r.ptr != t.text.data() + t.text.size() || !std::isfinite(v))
        throw std::runtime_error("\"" + t.text + "\" is not a number (or out of range)");
    return v;
}

// The longest a scenario may run or wait, in simulated seconds and in frames.
constexpr double kMaxRunSeconds = 86400;
// Equal to kMaxRunSeconds at 60 frames a second: 86400 * 60 = 5184000. It also fits an int, which
// the cast in frames() relies on.
constexpr long long kMaxFrames = 5184000;

// A command's words as written, its own word first, with the runner's "missing argument"
// error for a word that is not there.
struct Words {
    // A reference, so the tokens have to outlive this object. arg() returns a reference into the
    // tokens themselves, which stays good after a temporary Words has gone.
    const Tokens& t;
    const std::string& arg(size_t i) const {
        if (i >= t.size()) throw std::runtime_error("missing argument " + std::to_string(i) + " of " + t[0].text);
        return t[i].text;
    }
};

// The runner reports through the session; a command returns ok once it has.
ScenarioOutcome failed(ScenarioSession& s, const std::string& message) {
    s.fail(message);
    return ok();
}

// Writes or checks one key of the current store. Bad usage is reported through failed(), a wrong
// value through check(), and both paths return ok so that nothing is reported twice.
ScenarioOutcome store(const ScenarioArgs& a) {
    ScenarioSession& s = *a.session();
    Words w{a.words()};
    KeyValueStore* kv = KeyValueStore::current();
    if (!kv) return failed(s, "no store is open");
    const std::string& verb = w.arg(1);
    // Handled before the other words are read, because this form has a key but no type or value.
    if (verb == "expect-missing") {
        s.check({!kv->hasKey(w.arg(2)), "the key exists"}, s.line());
        return ok();
    }
    // Read up front for both verbs, so a missing word throws before anything is written.
    const std::string& type = w.arg(2);
    const std::string& key = w.arg(3);
    const std::string& value = w.arg(4);
    if (verb == "set") {
        // The allowed range is that of int, so the cast cannot change the number.
        if (type == "int") kv->setInt(key, (int)scenarioWholeNumber(a.words(), 4, INT_MIN, INT_MAX));
        else if (type == "float") kv->setFloat(key, storedFloat(a.words()));
        else if (type == "string") kv->setString(key, value);
        else return failed(s, "store set: type must be int, float or string");
    } else if (verb == "expect") {
        // The key is looked for first because the getters below return a default: without this,
        // expecting an int of 0 would pass on a missing key.
        if (!kv->hasKey(key)) s.check(bad("missing"), s.line());
        else if (type == "int")
            s.check(compare(kv->getInt(key, 0), "==", scenarioWholeNumber(a.words(), 4, INT_MIN, INT_MAX)), s.line());
        else if (type == "float")
            s.check(compare(kv->getFloat(key, 0), "==", scenarioNumber(a.words(), 4, -FLT_MAX, FLT_MAX)), s.line());
        else if (type == "string")
            s.check({kv->getString(key, "") == value, "\"" + kv->getString(key, "") + "\""}, s.line());
        else return failed(s, "store expect: type must be int, float or string");
    } else {
        return failed(s, "store: unknown verb " + verb);
    }
    return ok();
}

ScenarioOutcome load(const ScenarioArgs& a) {
    const std::string& what = Words{a.words()}.arg(1);
    // A word of digits is a build index and anything else a scene name, the same split as --scene
    // on the command line.
    bool loaded = std::all_of(what.begin(), what.end(), ::isdigit)
                      ? SceneManager::loadSceneNow((int)scenarioWholeNumber(a.words(), 1, 0, INT_MAX))
                      : SceneManager::loadSceneNow(what);
    if (!loaded) return failed(*a.session(), "load " + what + ": the scene could not be loaded");
    return ok();
}

ScenarioOutcome run(const ScenarioArgs& a) {
    ScenarioSession& s = *a.session();
    const double seconds = scenarioNumber(a.words(), 1, 0, kMaxRunSeconds);
    // Rounds up to whole frames so that at least the asked time passes. The 1e-6 absorbs float
    // error: 0.5 s at a float 0.02 divides to about 25.0000006, which would otherwise become 26
    // frames.
    s.frames((int)std::ceil(seconds / s.frameTime() - 1e-6));
    return ok();
}

ScenarioOutcome frames(const ScenarioArgs& a) {
    a.session()->frames((int)scenarioWholeNumber(a.words(), 1, 0, kMaxFrames));
    return ok();
}

// Calls the method on each component of the object that has it, not just the first. It fails when
// none has it, so a misspelt method name does not pass quietly.
ScenarioOutcome call(const ScenarioArgs& a) {
    const Tokens& t = a.words();
    Words w{t};
    std::string err;
    GameObject* g = need(w.arg(1), err);
    if (!g) return bad(err);
    const std::string& method = w.arg(2);
    bool any = false;
    for (auto& c : g->components()) {
        const MethodInfo* m = c->type().findMethod(method);
        if (!m) continue;
        any = true;
        // Stays empty when the command gives no argument, and is passed on like that.
        Arg arg;
        if (t.size() > 3) {
            // For these kinds the word is a path. The object itself is passed, even where the
            // method wants a component; other kinds get the word as text.
            if (m->argKind == ArgKind::Object || m->argKind == ArgKind::Component) {
                GameObject* o = need(t[3].text, err);
                if (!o) return bad(err);
                arg = Ref<GameObject>(o);
            } else {
                arg = t[3].text;
            }
        }
        m->call(*c, arg);
    }
    if (!any) return bad("no component of " + g->path() + " has a method " + method);
    return ok();
}

ScenarioOutcome get(const ScenarioArgs& a) {
    Words w{a.words()};
    std::string err;
    GameObject* g = need(w.arg(1), err);
    if (!g) return bad(err);
    json v;
    // Goes through the same reader as "expect field", so what is printed here is the form an
    // expectation is compared with.
    ScenarioOutcome o = readField(*g, w.arg(2), v);
    if (!o.ok) return o;
    a.session()->out() << w.arg(1) << " " << w.arg(2) << " = " << v.dump() << "\n";
    return ok();
}

// Writes a field through its own load function, the counterpart of the save used by readField, so
// a value is spelt as in a scene file.
ScenarioOutcome set(const ScenarioArgs& a) {
    const Tokens& t = a.words();
    Words w{t};
    std::string err;
    GameObject* g = need(w.arg(1), err);
    if (!g) return bad(err);
    FieldRef f = findField(*g, w.arg(2));
    if (!f.field) return bad(f.error);
    // load replaces the complete field, so a path below it, such as an index or a record member,
    // is refused.
    if (!f.subPath.empty()) return bad("set writes whole fields only");
    LoadContext ctx;
    ctx.file = a.session()->where();
    json v = valueOf(t.at(3));
    // A reference is written as an object path here, but load wants an index into the externals.
    // The target is pushed as entry 0 and the value becomes {"ext": 0}. A value that is not a
    // string goes to load unchanged.
    if (f.field->kind == "ref" && v.is_string()) {
        GameObject* target = need(v.get<std::string>(), err);
        if (!target) return bad(err);
        ctx.externals.push_back(target);
        v = json{{"ext", 0}};
    }
    try {
        f.field->load(*f.component, v, ctx);
    } catch (const ContentError& e) {
        return bad(e.what());
    }
    return ok();
}

ScenarioOutcome teleport(const ScenarioArgs& a) {
    const Tokens& t = a.words();
    Words w{t};
    std::string err;
    GameObject* g = need(w.arg(1), err);
    if (!g) return bad(err);
    glm::vec3 p;
    // Two forms share the command: three coordinates, or "to" with another object and an optional
    // offset.
    if (w.arg(2) == "to") {
        GameObject* other = need(w.arg(3), err);
        if (!other) return bad(err);
        p = other->transform().position();
        // The full form has seven words: teleport PATH to PATH2 DX DY DZ. The offset is added to
        // the position directly and is not turned by the other object's rotation.
        if (t.size() >= 7) p += glm::vec3(num(t[4]), num(t[5]), num(t[6]));
    } else {
        p = {num(t.at(2)), num(t.at(3)), num(t.at(4))};
    }
    g->transform().setPosition(p);
    return ok();
}

ScenarioOutcome dump(const ScenarioArgs& a) {
    std::string err;
    GameObject* g = need(Words{a.words()}.arg(1), err);
    if (!g) return bad(err);
    SaveContext ctx;
    // The same display setting as in readField, so a dump shows values in the form "get" prints.
    ctx.forDisplay = true;
    a.session()->out() << ObjectWriter::write(*g, ctx).dump(2) << "\n";
    return ok();
}

ScenarioOutcome expect(const ScenarioArgs& a) {
    ScenarioSession& s = *a.session();
    // The 1 skips the word "expect" itself, so the condition starts at the expectation's name.
    s.check(ScenarioRunner::expect(a.words(), 1, &s), s.line());
    return ok();
}

// Runs frames until the condition holds, at most `within` simulated seconds (10 unless
// told); paced to real time while a download is in flight.
ScenarioOutcome until(const ScenarioArgs& a) {
    ScenarioSession& s = *a.session();
    // A copy, because the time limit is cut off the end before the rest is read as a condition.
    Tokens cond = a.words();
    double within = 10.0;
    // Looks at the last two words only. In "until scene Menu within 5" they set the limit to 5 and
    // leave "until scene Menu"; a quoted "within" remains part of the condition.
    if (cond.size() >= 3 && cond[cond.size() - 2].text == "within" && !cond[cond.size() - 2].quoted) {
        within = scenarioNumber(cond, cond.size() - 1, 0, kMaxRunSeconds);
        cond.resize(cond.size() - 2);
    }
    // "until expect X" and "until X" both read as a condition.
    size_t from = cond.size() > 1 && cond[1].text == "expect" ? 2 : 1;
    // Unscaled time, so the limit still runs out while the game's time scale is 0.
    double start = Time::unscaledTime();
    auto wallStart = std::chrono::steady_clock::now();
    ScenarioOutcome o;
    while (true) {
        // Tested before a frame is run, so a condition that already holds costs no frames, and
        // "within 0" tests it exactly once. The outcome of the last test is the one reported after
        // the loop.
        o = ScenarioRunner::expect(cond, from, &s);
        if (o.ok) break;
        bool simOver = Time::unscaledTime() - start >= within;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // The second limit is in real time. It ends the wait when frames take far longer to run
        // than the time they simulate: with the default 10 s, after 70 s on the clock.
        if (simOver || wall > within + 60.0) break;
        // Sampled before the frame, so the frame in which a download ends is still paced.
        bool busy = ScenarioExtensions::busy();
        auto t0 = std::chrono::steady_clock::now();
        s.frames(1);
        // Sleeps for what is left of the frame's length. Unpaced, the simulated limit could pass
        // in a moment, before a real download had time to arrive.
        if (busy) std::this_thread::sleep_until(t0 + std::chrono::duration<double>(s.frameTime()));
    }
    s.check(o, s.line() + " (within " + std::to_string(within) + " s)");
    return ok();
}

// The expectations get the words from their own: t[0] is "scene", "field"...
struct ExpectWords {
    const Tokens& t;
    // Returns the token and not just its text, so that callers can see whether the word was
    // quoted.
    const ScenarioToken& arg(size_t i) const {
        if (i >= t.size()) throw std::runtime_error("missing argument of expect " + t[0].text);
        return t[i];
    }
};

ScenarioOutcome expectScene(const ScenarioArgs& a) {
    Scene& s = SceneManager::activeScene();
    const std::string& v = ExpectWords{a.words()}.arg(1).text;
    // A word of digits is compared with the build index, so a scene whose name is a number cannot
    // be matched by that name here.
    bool isIndex = !v.empty() && std::all_of(v.begin(), v.end(), ::isdigit);
    bool holds = isIndex ? s.buildIndex() == scenarioWholeNumber(a.words(), 1, 0, INT_MAX) : s.name() == v;
    return {holds, s.name() + " (" + std::to_string(s.buildIndex()) + ")"};
}

ScenarioOutcome expectTimescale(const ScenarioArgs& a) {
    // Goes through compare, so a scale of 0.3 held as a float matches the 0.3 written in the
    // scenario.
    return compare(Time::timeScale(), "==", valueOf(ExpectWords{a.words()}.arg(1)));
}

ScenarioOutcome expectLog(const ScenarioArgs& a) {
    // The detail is worded for the failing case and returned either way.
    return {Log::contains(ExpectWords{a.words()}.arg(1).text), "no such line in the log"};
}

ScenarioOutcome expectNoLog(const ScenarioArgs& a) {
    return {!Log::contains(ExpectWords{a.words()}.arg(1).text), "the log has it"};
}

// `expect log-order A B`: a line with A was logged, and before the first line with B (if any).
ScenarioOutcome expectLogOrder(const ScenarioArgs& a) {
    ExpectWords w{a.words()};
    const std::string first = w.arg(1).text, then = w.arg(2).text;
    std::vector<std::string> lines = Log::lines();
    for (const std::string& line : lines) {
        // Tested before the other text, so a line that contains both counts as the right order.
        if (line.find(first) != std::string::npos) return {};
        if (line.find(then) != std::string::npos) return bad("\"" + then + "\" came first: " + line);
    }
    // Reached when neither text was logged; a missing second text alone is no failure.
    return bad("no line with \"" + first + "\"");
}

ScenarioOutcome expectActive(const ScenarioArgs& a) {
    ExpectWords w{a.words()};
    std::string err;
    GameObject* g = need(w.arg(1).text, err);
    if (!g) return bad(err);
    // A word other than "true" asks for false. The state compared takes the parents into account,
    // not just the object's own flag.
    bool want = w.arg(2).text == "true";
    return {g->activeInHierarchy() == want, g->activeInHierarchy() ? "true" : "false"};
}

// `expect enabled PATH CLASS true|false`: the component's own enabled flag.
ScenarioOutcome expectEnabled(const ScenarioArgs& a) {
    ExpectWords w{a.words()};
    std::string err;
    GameObject* g = need(w.arg(1).text, err);
    if (!g) return bad(err);
    Component* c = g->getComponent(w.arg(2).text);
    if (!c) return bad(g->path() + " has no component " + w.arg(2).text);
    bool want = w.arg(3).text == "true";
    return {c->enabled() == want, c->enabled() ? "true" : "false"};
}

// `expect exists PATH [CLASS] true|false`: whether the path names an object, or whether the
// object it names holds a CLASS; destroyed objects and components are gone at the end of
// their frame.
ScenarioOutcome expectExists(const ScenarioArgs& a) {
    ExpectWords w{a.words()};
    // The index of the last word tells the two forms apart: 2 for an object, 3 for a component. It
    // is 0 when no argument was given, which the check below turns into the usage message.
    const size_t last = a.words().size() - 1;
    const std::string& want = w.arg(last).text;
    if (last < 2 || last > 3 || (want != "true" && want != "false"))
        return bad("expect exists PATH [CLASS] true|false, not \"" + want + "\"");
    // Does not go through need(), since a path that names nothing is a valid answer here: "expect
    // exists PATH false" has to pass on it.
    PathResult r = resolveObjectPath(w.arg(1).text);
    GameObject* g = r.object;
    if (last == 3 && !g) return bad(r.error);  // asked about a component: the object must be there
    bool there = g && (last == 2 || g->getComponent(w.arg(2).text) != nullptr);
    return {there == (want == "true"), there ? "true" : "false"};
}

ScenarioOutcome expectField(const ScenarioArgs& a) {
    ExpectWords w{a.words()};
    std::string err;
    GameObject* g = need(w.arg(1).text, err);
    if (!g) return bad(err);
    json v;
    ScenarioOutcome o = readField(*g, w.arg(2).text, v);
    if (!o.ok) return o;
    std::string op = "==";
    size_t vi = 3;
    // The operator is optional. "field P C.f 5" compares with ==, and "field P C.f >= 5" moves the
    // value to word 4. A quoted operator is taken as the value, so a text field can be compared
    // with one.
    if (isOp(w.arg(3).text) && !w.arg(3).quoted) op = w.arg(3).text, vi = 4;
    return compare(v, op, valueOf(w.arg(vi)));
}

ScenarioOutcome expectPosition(const ScenarioArgs& a) {
    const Tokens& t = a.words();
    ExpectWords w{t};
    std::string err;
    GameObject* g = need(w.arg(1).text, err);
    if (!g) return bad(err);
    glm::vec3 p = g->transform().position();
    glm::vec3 want(num(w.arg(2)), num(w.arg(3)), num(w.arg(4)));
    float tol = 5 < t.size() ? num(w.arg(5)) : 0.01f;
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    // The tolerance is a straight distance, not one for each axis: 0.008 off in both x and y is
    // about 0.0113 and fails the default 0.01.
    return {glm::length(p - want) <= tol, s.str()};
}

// `expect scale PATH X Y Z [TOL]`: the object's own (local) scale.
ScenarioOutcome expectScale(const ScenarioArgs& a) {
    const Tokens& t = a.words();
    ExpectWords w{t};
    std::string err;
    GameObject* g = need(w.arg(1).text, err);
    if (!g) return bad(err);
    glm::vec3 sc = g->transform().localScale();
    glm::vec3 want(num(w.arg(2)), num(w.arg(3)), num(w.arg(4)));
    // The same default and distance rule as for positions, applied to the three scale factors.
    float tol = 5 < t.size() ? num(w.arg(5)) : 0.01f;
    std::ostringstream s;
    s << "(" << sc.x << ", " << sc.y << ", " << sc.z << ")";
    return {glm::length(sc - want) <= tol, s.str()};
}

// `expect angles PATH X Y Z [TOL]`: the object's local rotation is the one of those Euler
// angles (degrees) to within TOL degrees (0.5 unless given), however the angles are written.
ScenarioOutcome expectAngles(const ScenarioArgs& a) {
    const Tokens& t = a.words();
    ExpectWords w{t};
    std::string err;
    GameObject* g = need(w.arg(1).text, err);
    if (!g) return bad(err);
    // Compared as rotations because one rotation has many spellings in angles: 0 and 360 degrees
    // have to match.
    glm::quat want = quatFromEuler({num(w.arg(2)), num(w.arg(3)), num(w.arg(4))});
    float tol = 5 < t.size() ? num(w.arg(5)) : 0.5f;
    glm::quat have = g->transform().localRotation();
    // Twice the arc cosine of the dot product is the angle between two rotations: a dot of 0.7071
    // gives 90 degrees. The abs is there because q and -q are the same rotation, and the min
    // because rounding can push the dot above 1, where acos gives NaN.
    float off = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(have, want)))));
    // Read for the message alone; the verdict rests on the angle above.
    glm::vec3 e = g->transform().localEulerAngles();
    std::ostringstream s;
    s << "(" << e.x << ", " << e.y << ", " << e.z << "), " << off << " degrees off";
    return {off <= tol, s.str()};
}

ScenarioOutcome expectNear(const ScenarioArgs& a) {
    const Tokens& t = a.words();
    ExpectWords w{t};
    std::string err;
    GameObject* g = need(w.arg(1).text, err);
    if (!g) return bad(err);
    GameObject* other = need(w.arg(2).text, err);
    if (!other) return bad(err);
    glm::vec3 off(0.0f);
    float tol;
    // Seven words mean an offset comes before the tolerance: near PATH PATH2 DX DY DZ TOL. With
    // fewer, word 3 is the tolerance, which has no default here.
    if (6 < t.size()) {
        off = {num(w.arg(3)), num(w.arg(4)), num(w.arg(5))};
        tol = num(w.arg(6));
    } else {
        tol = num(w.arg(3));
    }
    // The offset shifts the point measured from and is not turned by the other object's rotation.
    float d = glm::length(g->transform().position() - (other->transform().position() + off));
    return {d <= tol, "distance " + std::to_string(d)};
}

// Initializing this constant fills the tables during static initialization, so nothing has to call
// it and its value goes unread. A new command or expectation needs a line here, or the scenario
// runner will not find it by name.
[[maybe_unused]] const bool registered = [] {
    ScenarioExtensions::addCommand("expect", expect);
    ScenarioExtensions::addCommand("until", until);
    ScenarioExtensions::addCommand("store", store);
    ScenarioExtensions::addCommand("load", load);
    ScenarioExtensions::addCommand("run", run);
    ScenarioExtensions::addCommand("frames", frames);
    ScenarioExtensions::addCommand("call", call);
    ScenarioExtensions::addCommand("set", set);
    ScenarioExtensions::addCommand("get", get);
    ScenarioExtensions::addCommand("teleport", teleport);
    ScenarioExtensions::addCommand("dump", dump);
    ScenarioExtensions::addExpectation("scene", expectScene);
    ScenarioExtensions::addExpectation("timescale", expectTimescale);
    ScenarioExtensions::addExpectation("log", expectLog);
    ScenarioExtensions::addExpectation("no-log", expectNoLog);
    ScenarioExtensions::addExpectation("log-order", expectLogOrder);
    ScenarioExtensions::addExpectation("active", expectActive);
    ScenarioExtensions::addExpectation("exists", expectExists);
    ScenarioExtensions::addExpectation("field", expectField);
    ScenarioExtensions::addExpectation("position", expectPosition);
    ScenarioExtensions::addExpectation("scale", expectScale);
    ScenarioExtensions::addExpectation("near", expectNear);
    ScenarioExtensions::addExpectation("enabled", expectEnabled);
    ScenarioExtensions::addExpectation("angles", expectAngles);
    return true;
}();

}  // namespace
}  // namespace sky
