#include "engine/app/ScenarioRunner.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

#include "engine/app/GameLoop.h"
#include "engine/app/ObjectPath.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
using json = nlohmann::json;
using Tokens = std::vector<ScenarioRunner::Token>;

ScenarioOutcome ok(std::string detail = {}) { return {true, std::move(detail)}; }
ScenarioOutcome bad(std::string detail) { return {false, std::move(detail)}; }

// A value as written in scene files; a quoted token or one that is not JSON is a text.
json valueOf(const ScenarioRunner::Token& t) {
    if (t.quoted) return t.text;
    json j = json::parse(t.text, nullptr, false);
    if (j.is_discarded()) return t.text;
    return j;
}

std::string show(const json& j) { return j.is_string() ? "\"" + j.get<std::string>() + "\"" : j.dump(); }

bool closeEnough(double a, double e) { return std::abs(a - e) <= 1e-4 * std::max(std::abs(a), std::abs(e)) + 1e-6; }

bool equalJson(const json& a, const json& e) {
    if (a.is_number() && e.is_number()) return closeEnough(a.get<double>(), e.get<double>());
    if (a.is_boolean() && e.is_number()) return a.get<bool>() == (e.get<double>() != 0);
    if (a.is_array() && e.is_array()) {
        if (a.size() != e.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!equalJson(a[i], e[i])) return false;
        return true;
    }
    if (a.is_string() && !e.is_string()) return a.get<std::string>() == e.dump();
    return a == e;
}

ScenarioOutcome compare(const json& actual, const std::string& op, const json& expected) {
    bool holds = false;
    if (op == "==") holds = equalJson(actual, expected);
    else if (op == "!=") holds = !equalJson(actual, expected);
    else {
        if (!actual.is_number() || !expected.is_number())
            return bad(show(actual) + " (" + op + " compares numbers only)");
        double a = actual.get<double>(), e = expected.get<double>();
        if (op == "<") holds = a < e && !closeEnough(a, e);
        else if (op == "<=") holds = a <= e || closeEnough(a, e);
        else if (op == ">") holds = a > e && !closeEnough(a, e);
        else if (op == ">=") holds = a >= e || closeEnough(a, e);
        else return bad("unknown comparison " + op);
    }
    return {holds, show(actual)};
}

bool isOp(const std::string& s) { return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">="; }

struct FieldRef {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
    std::vector<std::string> subPath;  // record fields / [i] below the field
    std::string error;
};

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

ScenarioOutcome readField(GameObject& g, const std::string& desc, json& out) {
    FieldRef f = findField(g, desc);
    if (!f.field) return bad(f.error);
    SaveContext ctx;
    ctx.forDisplay = true;
    out = f.field->save(*f.component, ctx);
    for (const std::string& p : f.subPath) {
        if (p.front() == '[') {
            size_t i = std::stoul(p.substr(1));
            if (!out.is_array() || i >= out.size()) return bad("no element " + p + " in " + desc);
            out = out[i];
        } else {
            if (!out.is_object() || !out.contains(p)) return bad("no member " + p + " in " + desc);
            out = out[p];
        }
    }
    return ok();
}

GameObject* need(const std::string& path, std::string& err) {
    PathResult r = resolveObjectPath(path);
    if (!r.object) err = r.error;
    return r.object;
}

float num(const ScenarioRunner::Token& t) { return std::stof(t.text); }

}  // namespace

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
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            while (i < line.size() && line[i] != '"') {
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

void ScenarioRunner::fail(const std::string& message) {
    ++failed_;
    out_ << file_ << ":" << line_ << ": " << message << "\n";
}

void ScenarioRunner::record(const ScenarioOutcome& o, const std::string& what) {
    if (o.ok) ++passed_;
    else fail(what + ": " + (o.detail.empty() ? std::string("failed") : "actual " + o.detail));
}

void ScenarioRunner::frames(int n) {
    for (int i = 0; i < n; ++i) loop_.frame(frameDt_);
}

int ScenarioRunner::run(const std::filesystem::path& file) {
    file_ = file.string();
    std::ifstream in(file);
    if (!in) {
        out_ << file_ << ": cannot read the scenario file\n0 passed, 1 failed\n";
        return 1;
    }
    std::string text;
    while (std::getline(in, text)) {
        ++line_;
        std::string err;
        Tokens t = tokenize(text, err);
        if (!err.empty()) {
            fail(err);
            continue;
        }
        if (t.empty()) continue;
        try {
            execute(t);
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            fail(text + ": " + e.what());
        }
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    out_.flush();
    return failed_ > 0 ? 1 : 0;
}

void ScenarioRunner::execute(const Tokens& t) {
    const std::string& cmd = t[0].text;
    auto arg = [&](size_t i) -> const std::string& {
        if (i >= t.size()) throw std::runtime_error("missing argument " + std::to_string(i) + " of " + cmd);
        return t[i].text;
    };
    std::string line;
    for (auto& tok : t) line += (line.empty() ? "" : " ") + (tok.quoted ? "\"" + tok.text + "\"" : tok.text);

    if (cmd == "expect") {
        record(expect(t, 1), line);
    } else if (cmd == "until") {
        until(t);
    } else if (cmd == "store") {
        KeyValueStore* s = KeyValueStore::current();
        if (!s) return fail("no store is open");
        const std::string& verb = arg(1);
        if (verb == "expect-missing") return record({!s->hasKey(arg(2)), "the key exists"}, line);
        const std::string& type = arg(2);
        const std::string& key = arg(3);
        const std::string& value = arg(4);
        if (verb == "set") {
            if (type == "int") s->setInt(key, std::stoi(value));
            else if (type == "float") s->setFloat(key, std::stof(value));
            else if (type == "string") s->setString(key, value);
            else fail("store set: type must be int, float or string");
        } else if (verb == "expect") {
            if (!s->hasKey(key)) return record(bad("missing"), line);
            if (type == "int") record(compare(s->getInt(key, 0), "==", std::stoi(value)), line);
            else if (type == "float") record(compare(s->getFloat(key, 0), "==", std::stod(value)), line);
            else if (type == "string") record({s->getString(key, "") == value, "\"" + s->getString(key, "") + "\""}, line);
            else fail("store expect: type must be int, float or string");
        } else {
            fail("store: unknown verb " + verb);
        }
    } else if (cmd == "load") {
        started_ = true;
        const std::string& what = arg(1);
        bool loaded = std::all_of(what.begin(), what.end(), ::isdigit) ? SceneManager::loadSceneNow(std::stoi(what))
                                                                         : SceneManager::loadSceneNow(what);
        if (!loaded) fail("load " + what + ": the scene could not be loaded");
    } else if (cmd == "run") {
        frames((int)std::ceil(std::stod(arg(1)) / frameDt_ - 1e-6));
    } else if (cmd == "frames") {
        frames(std::stoi(arg(1)));
    } else if (cmd == "call") {
        std::string err;
        GameObject* g = need(arg(1), err);
        if (!g) return fail(line + ": " + err);
        const std::string& method = arg(2);
        bool any = false;
        for (auto& c : g->components()) {
            const MethodInfo* m = c->type().findMethod(method);
            if (!m) continue;
            any = true;
            Arg a;
            if (t.size() > 3) {
                if (m->argKind == ArgKind::Object || m->argKind == ArgKind::Component) {
                    GameObject* o = need(t[3].text, err);
                    if (!o) return fail(line + ": " + err);
                    a = Ref<GameObject>(o);
                } else {
                    a = t[3].text;
                }
            }
            m->call(*c, a);
        }
        if (!any) fail(line + ": no component of " + g->path() + " has a method " + method);
    } else if (cmd == "set" || cmd == "get") {
        std::string err;
        GameObject* g = need(arg(1), err);
        if (!g) return fail(line + ": " + err);
        if (cmd == "get") {
            json v;
            ScenarioOutcome o = readField(*g, arg(2), v);
            if (!o.ok) return fail(line + ": " + o.detail);
            out_ << arg(1) << " " << arg(2) << " = " << v.dump() << "\n";
            return;
        }
        FieldRef f = findField(*g, arg(2));
        if (!f.field) return fail(line + ": " + f.error);
        if (!f.subPath.empty()) return fail(line + ": set writes whole fields only");
        LoadContext ctx;
        ctx.file = file_ + ":" + std::to_string(line_);
        json v = valueOf(t.at(3));
        if (f.field->kind == "ref" && v.is_string()) {
            GameObject* target = need(v.get<std::string>(), err);
            if (!target) return fail(line + ": " + err);
            ctx.externals.push_back(target);
            v = json{{"ext", 0}};
        }
        try {
            f.field->load(*f.component, v, ctx);
        } catch (const ContentError& e) {
            fail(line + ": " + e.what());
        }
    } else if (cmd == "teleport") {
        std::string err;
        GameObject* g = need(arg(1), err);
        if (!g) return fail(line + ": " + err);
        glm::vec3 p;
        if (arg(2) == "to") {
            GameObject* other = need(arg(3), err);
            if (!other) return fail(line + ": " + err);
            p = other->transform().position();
            if (t.size() >= 7) p += glm::vec3(num(t[4]), num(t[5]), num(t[6]));
        } else {
            p = {num(t.at(2)), num(t.at(3)), num(t.at(4))};
        }
        g->transform().setPosition(p);
    } else if (cmd == "dump") {
        std::string err;
        GameObject* g = need(arg(1), err);
        if (!g) return fail(line + ": " + err);
        SaveContext ctx;
        ctx.forDisplay = true;
        out_ << ObjectWriter::write(*g, ctx).dump(2) << "\n";
    } else if (const auto* h = ScenarioExtensions::command(cmd)) {
        std::vector<std::string> args;
        for (size_t i = 1; i < t.size(); ++i) args.push_back(t[i].text);
        ScenarioOutcome o = (*h)(args);
        if (!o.ok) fail(line + ": " + o.detail);
    } else if (cmd == "key" || cmd == "pointer" || cmd == "tilt" || cmd == "ad" || cmd == "promo" ||
               cmd == "autopilot" || cmd == "click") {
        fail(line + ": not available in this build");
    } else {
        fail("unknown command " + cmd);
    }
}

ScenarioOutcome ScenarioRunner::expect(const Tokens& t, size_t from) {
    if (from >= t.size()) return bad("expect what?");
    const std::string& what = t[from].text;
    auto arg = [&](size_t i) -> const Token& {
        if (from + i >= t.size()) throw std::runtime_error("missing argument of expect " + what);
        return t[from + i];
    };
    std::string err;
    if (const auto* h = ScenarioExtensions::expectation(what)) {
        std::vector<std::string> args;
        for (size_t i = from + 1; i < t.size(); ++i) args.push_back(t[i].text);
        return (*h)(args);
    }
    if (what == "scene") {
        Scene& s = SceneManager::activeScene();
        const std::string& v = arg(1).text;
        bool isIndex = !v.empty() && std::all_of(v.begin(), v.end(), ::isdigit);
        bool holds = isIndex ? s.buildIndex() == std::stoi(v) : s.name() == v;
        return {holds, s.name() + " (" + std::to_string(s.buildIndex()) + ")"};
    }
    if (what == "timescale") return compare(Time::timeScale(), "==", valueOf(arg(1)));
    if (what == "log") return {Log::contains(arg(1).text), "no such line in the log"};
    if (what == "no-log") return {!Log::contains(arg(1).text), "the log has it"};
    if (what == "analytics" || what == "analytics-count" || what == "ads")
        return bad("not available in this build");
    GameObject* g = need(arg(1).text, err);
    if (!g) return bad(err);
    if (what == "active") {
        bool want = arg(2).text == "true";
        return {g->activeInHierarchy() == want, g->activeInHierarchy() ? "true" : "false"};
    }
    if (what == "text" || what == "interactable") {
        const std::string fieldName = what;
        for (auto& c : g->components()) {
            const FieldInfo* f = c->type().findField(fieldName);
            if (!f) continue;
            SaveContext ctx;
            ctx.forDisplay = true;
            json v = f->save(*c, ctx);
            return what == "text" ? compare(v, "==", json(arg(2).text)) : compare(v, "==", valueOf(arg(2)));
        }
        return bad(g->path() + " has no component with a " + fieldName + " field");
    }
    if (what == "field") {
        json v;
        ScenarioOutcome o = readField(*g, arg(2).text, v);
        if (!o.ok) return o;
        std::string op = "==";
        size_t vi = 3;
        if (isOp(arg(3).text) && !arg(3).quoted) op = arg(3).text, vi = 4;
        return compare(v, op, valueOf(arg(vi)));
    }
    if (what == "position") {
        glm::vec3 p = g->transform().position();
        glm::vec3 want(num(arg(2)), num(arg(3)), num(arg(4)));
        float tol = from + 5 < t.size() ? num(arg(5)) : 0.01f;
        std::ostringstream s;
        s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
        return {glm::length(p - want) <= tol, s.str()};
    }
    if (what == "near") {
        GameObject* other = need(arg(2).text, err);
        if (!other) return bad(err);
        glm::vec3 off(0.0f);
        float tol;
        if (from + 6 < t.size()) {
            off = {num(arg(3)), num(arg(4)), num(arg(5))};
            tol = num(arg(6));
        } else {
            tol = num(arg(3));
        }
        float d = glm::length(g->transform().position() - (other->transform().position() + off));
        return {d <= tol, "distance " + std::to_string(d)};
    }
    return bad("unknown expectation " + what);
}

void ScenarioRunner::until(const Tokens& t) {
    Tokens cond(t.begin(), t.end());
    double within = 10.0;
    if (cond.size() >= 3 && cond[cond.size() - 2].text == "within" && !cond[cond.size() - 2].quoted) {
        within = std::stod(cond.back().text);
        cond.resize(cond.size() - 2);
    }
    // "until expect X" and "until X" both read as a condition.
    size_t from = cond.size() > 1 && cond[1].text == "expect" ? 2 : 1;
    std::string line;
    for (auto& tok : t) line += (line.empty() ? "" : " ") + (tok.quoted ? "\"" + tok.text + "\"" : tok.text);
    double start = Time::unscaledTime();
    auto wallStart = std::chrono::steady_clock::now();
    ScenarioOutcome o;
    while (true) {
        o = expect(cond, from);
        if (o.ok) break;
        bool simOver = Time::unscaledTime() - start >= within;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (simOver || wall > within + 60.0) break;
        bool busy = ScenarioExtensions::busy();
        auto t0 = std::chrono::steady_clock::now();
        frames(1);
        if (busy) std::this_thread::sleep_until(t0 + std::chrono::duration<double>(frameDt_));
    }
    record(o, line + " (within " + std::to_string(within) + " s)");
}

}  // namespace sky
