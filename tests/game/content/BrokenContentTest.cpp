// Every mangling of one valid level ends the program with status 3 and a message that
// names the file, the object path and the field (line and column for JSON syntax).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TestSupport.h"

namespace {
using nlohmann::json;

// The status stays -1 when the program could not be started, which matches no expected exit
// status.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs the real program through the shell and waits for it. Error output is joined to normal
// output so that messages can be searched in one string, and the pipe is read to its end before
// pclose collects the status.
ProgramRun runProgram(const std::string& args) {
    ProgramRun r;
    std::string cmd = std::string(SKYWAY_PROGRAM) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int raw = pclose(p);
    // A program ended by a signal gives 128 plus the signal number, for example 139 for signal 11,
    // so a crash is never taken for a refusal with status 3.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return r;
}

// Keeps a path with spaces together as one shell argument. The path itself must not contain a
// single quote.
std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Parsed anew on each call, so a change made for one case cannot reach the next.
json level() {
    std::ifstream in(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "levels" / "level_01.json");
    return json::parse(in);
}

// The level's objects by name: the mangling names what it changes.
json& object(json& doc, const std::string& name) {
    // Searches the top level only; callers reach deeper objects through "children". The reference
    // points into doc and is no longer valid once the objects list grows or shrinks.
    for (json& o : doc["objects"])
        if (o.value("name", "") == name) return o;
    // If the level is edited and loses the object, the case fails by name instead of testing an
    // unchanged file.
    throw std::runtime_error("level_01 has no object " + name);
}

// A mangle returns text rather than json because some cases break the syntax itself, which a json
// value cannot express.
struct Case {
    const char* what;
    std::function<std::string(json&)> mangle;  // returns the file text
    std::vector<std::string> named;            // each must appear in the message
};

TEST(BrokenContent, EveryManglingOfALevelIsExitThreeWithFileObjectAndField) {
    skytest::TempDir dir;
    const auto file = dir.path() / "level.json";
    // Indented output spreads the level over many lines and puts a space after each colon, which
    // the NaN case relies on in its search.
    auto text = [](json& d) { return d.dump(1); };
    const std::vector<Case> cases = {
        {"a word for a flag",
         [&](json& d) {
             object(d, "Checkpoints")["children"][0]["active"] = "yes";
             return text(d);
         },
         {"object \"Checkpoints/Checkpoint 1\"", "active", "expected true or false, got \"yes\""}},
        {"a number in the objects list",
         [&](json& d) {
             // Inserted before the sixth entry, so the number gets index 5. It has no name, and
             // the message can only point to it by that index.
             d["objects"].insert(d["objects"].begin() + 5, 7);
             return text(d);
         },
         {"objects[5]", "expected an object, got 7"}},
        {"an enum value beyond its names",
         [&](json& d) {
             object(d, "Directional light")["components"][0]["fields"]["shadows"] = 99999;
             return text(d);
         },
         {"object \"Directional light\"", "Light.shadows", "99999 is out of range"}},
        {"a position no float holds",
         [&](json& d) {
             // 1e300 is a valid JSON number and fits a double, but the largest float is about
             // 3.4e38.
             object(d, "01 Straight")["children"][0]["position"][1] = 1e300;
             return text(d);
         },
         {"object \"01 Straight/Road\"", "position[1]", "out of range"}},
        {"a field of the wrong type",
         [&](json& d) {
             object(d, "Directional light")["components"][0]["fields"]["intensity"] = "bright";
             return text(d);
         },
         {"object \"Directional light\"", "Light.intensity", "expected a number, got \"bright\""}},
        {"a field the component does not have",
         [&](json& d) {
             object(d, "Directional light")["components"][0]["fields"]["glow"] = 1;
             return text(d);
         },
         {"object \"Directional light\"", "Light.glow", "unknown field"}},
        {"a number for a name",
         [&](json& d) {
             // The broken value is the child's own name, so the path in the message ends at its
             // parent.
             object(d, "Clouds")["children"][0]["name"] = 12;
             return text(d);
         },
         {"object \"Clouds\"", "name", "expected a string, got 12"}},
        {"a thrust ball with no rigid body to push",
         [&](json& d) {
             // Each value here has the right type; what fails is the combination, a thrust without
             // a Rigidbody on the same object.
             d["objects"].push_back({{"name", "Thrust Ball"}, {"components", json::array({{{"type", "Ballz"}, {"fields", {{"thrust", 5}}}}})}});
             return text(d);
         },
         {"object \"Thrust Ball\"", "Ballz.thrust", "needs a Rigidbody"}},
        {"a gravity zone the car cannot drive into",
         [&](json& d) {
             // The collider is added without isTrigger, and the message must name that field on
             // the collider, although it is the GravityToggle that needs it.
             d["objects"].push_back({{"name", "Flip"},
                                     {"components", json::array({{{"type", "BoxCollider"}}, {{"type", "GravityToggle"}}})}});
             return text(d);
         },
         {"object \"Flip\"", "Collider.isTrigger", "needs a trigger collider"}},
        {"a truncated file",
         [&](json& d) {
             std::string t = text(d);
             // Half the text leaves brackets open, so parsing fails before any object is looked
             // at.
             return t.substr(0, t.size() / 2);
         },
         {"not valid JSON", "line ", "column "}},
        {"NaN",
         [&](json& d) {
             std::string t = text(d);
             size_t at = t.find("\"intensity\": 1");
             // The search text is exactly 14 characters long. NaN is no JSON literal, so this is a
             // syntax error with line and column. If the level had no such text, replace would
             // throw and the test would fail.
             return t.replace(at, 14, "\"intensity\": NaN");
         },
         {"not valid JSON", "line ", "column "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = level();
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before the program starts. Opening it also empties the file of the previous
        // case.
        std::ofstream(file) << c.mangle(doc);
        ProgramRun r = runProgram("--headless --frames 1 --data-dir " + quoted(dir.path() / "data") + " --scene 3 --scene-file " +
                           quoted(file));
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_NE(r.output.find("skyway: broken content: " + file.string()), std::string::npos) << r.output;
        // The parts are looked for one by one, so the wording between them may change without
        // breaking the test.
        for (const std::string& n : c.named) EXPECT_NE(r.output.find(n), std::string::npos) << n << "\n" << r.output;
    }

    // The level path is a folder.
    std::filesystem::create_directories(dir.path() / "folder.json");
    ProgramRun r = runProgram("--headless --frames 1 --data-dir " + quoted(dir.path() / "data") + " --scene-file " +
                       quoted(dir.path() / "folder.json"));
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find((dir.path() / "folder.json").string() + ": is a folder, not a file"), std::string::npos)
        << r.output;

    // The unmangled level loads.
    json doc = level();
    // The counter-check: the same file name, options and level without a mangling must give status
    // 0, which shows that the refusals above come from the changes.
    std::ofstream(file) << doc.dump(1);
    r = runProgram("--headless --frames 1 --data-dir " + quoted(dir.path() / "data") + " --scene 3 --scene-file " +
                   quoted(file));
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace

// A level's props that cannot work are refused the same way, naming the object and field.
TEST(BrokenContent, PropsThatCannotWorkAreRefusedWithObjectAndField) {
    skytest::TempDir dir;
    const auto file = dir.path() / "level.json";
    auto levelFile = [](const char* name) {
        std::ifstream in(std::filesystem::path(SKYWAY_ASSETS_DIR) / "scenes" / "levels" / name);
        return json::parse(in);
    };
    // Returns the first component of the type as a reference into the object, so an edit through
    // it changes the document. It throws when there is none, so a case cannot pass over an
    // unchanged level.
    auto component = [](json& o, const std::string& type) -> json& {
        for (json& c : o["components"])
            if (c.value("type", "") == type) return c;
        throw std::runtime_error("no " + type);
    };
    // Unlike Case, this names its own level and changes the document in place; these cases all
    // stay valid JSON, so the loop can write the text itself.
    struct PropCase {
        const char* what;
        const char* level;
        std::function<void(json&)> mangle;
        std::vector<std::string> named;
    };
    // Each change leaves well-formed fields that the prop cannot work with. Erasing entry 1 of
    // pos_ leaves one corner, and the empty list gives the count of 0 that the message must state.
    const std::vector<PropCase> cases = {
        {"a spawner with one corner", "level_45.json",
         [&](json& d) { component(object(d, "Rolling Balls 5"), "CreateRandomObj")["fields"]["pos_"].erase(1); },
         {"object \"Rolling Balls 5\"", "CreateRandomObj.pos_", "two corners, found 1"}},
        {"a spawner with no corner", "level_45.json",
         [&](json& d) { component(object(d, "Rolling Balls 5"), "CreateRandomObj")["fields"]["pos_"] = json::array(); },
         {"object \"Rolling Balls 5\"", "CreateRandomObj.pos_", "found 0"}},
        {"water with no reset points", "level_40.json",
         [&](json& d) { component(object(d, "Water"), "WaterBasic")["fields"]["spawnPos"] = json::array(); },
         {"object \"Water\"", "WaterBasic.spawnPos", "at least one reset point"}},
        {"a barrier without its pivot", "level_40.json",
         [&](json& d) { component(object(d, "Swing Barrier 4"), "BarrierOpeningScript")["fields"].erase("barrierPivot"); },
         {"object \"Swing Barrier 4\"", "BarrierOpeningScript.barrierPivot", "pivot"}},
    };
    for (const PropCase& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = levelFile(c.level);
        c.mangle(doc);
        std::ofstream(file) << doc.dump(1);
        // The same scene number serves both levels, since the content under test comes from the
        // scene file.
        ProgramRun r = runProgram("--headless --frames 1 --data-dir " + quoted(dir.path() / "data") + " --scene 42 --scene-file " +
                           quoted(file));
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_NE(r.output.find("skyway: broken content: " + file.string()), std::string::npos) << r.output;
        for (const std::string& n : c.named) EXPECT_NE(r.output.find(n), std::string::npos) << n << "\n" << r.output;
    }
}
