/*
 * Turns a JSON tree into text whose layout depends only on its values and key order. sceneText
 * writes the outer frame and one setting per line, then passes the scene objects to writeObject,
 * which recurses through "children" and leaves other values to write. write walks objects and
 * arrays itself instead of calling dump on them, because a float nested inside has to reach
 * formatNumber.
 */
#include "JsonText.h"

#include <cmath>
#include <cstdio>

namespace levelgen {

std::string formatNumber(double v) {
    // The sign is read after rounding, so -0.0004 becomes 0 thousandths and prints "0", not "-0".
    // -0.05 becomes -50, then "-0" and ".050", and ends as "-0.05".
    long long milli = std::llround(v * 1000.0);
    bool negative = milli < 0;
    unsigned long long m = negative ? (unsigned long long)(-milli) : (unsigned long long)milli;
    std::string out = negative ? "-" : "";
    out += std::to_string(m / 1000);
    unsigned frac = (unsigned)(m % 1000);
    if (frac) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%03u", frac);
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        out += f;
    }
    return out;
}

namespace {
void write(std::string& out, const Json& j) {
    switch (j.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first) out += ", ";
                first = false;
                // Wrapping the key in a Json lets dump add the quotes and the escapes.
                out += Json(it.key()).dump();
                out += ": ";
                write(out, it.value());
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            for (size_t i = 0; i < j.size(); ++i) {
                if (i) out += ", ";
                write(out, j[i]);
            }
            out += ']';
            break;
        }
        case Json::value_t::number_float: out += formatNumber(j.get<double>()); break;
        default: out += j.dump(); break;
    }
}
// An object on one line, except that each of its children gets a line of its own.
void writeObject(std::string& out, const Json& o, int depth) {
    if (!o.is_object() || !o.contains("children")) {
        write(out, o);
        return;
    }
    out += '{';
    for (auto it = o.begin(); it != o.end(); ++it) {
        // Held back and written last, which is why each other member can end in a comma without a
        // check for the final one.
        if (it.key() == "children") continue;
        write(out, Json(it.key()));
        out += ": ";
        write(out, it.value());
        out += ", ";
    }
    out += "\"children\": [\n";
    const Json& children = o.at("children");
    // At depth 0 the closing bracket sits at two spaces, level with the object's own line in
    // sceneText, and the children at four.
    std::string pad(2 * (depth + 1), ' ');
    for (size_t i = 0; i < children.size(); ++i) {
        out += pad + "  ";
        writeObject(out, children[i], depth + 1);
        out += i + 1 < children.size() ? ",\n" : "\n";
    }
    out += pad + "]}";
}
}  // namespace

std::string compactText(const Json& j) {
    std::string out;
    write(out, j);
    return out;
}

std::string sceneText(const Json& scene) {
    std::string out = "{\n \"settings\": {\n";
    const Json& settings = scene.at("settings");
    size_t n = 0;
    for (auto it = settings.begin(); it != settings.end(); ++it, ++n) {
        out += "  " + Json(it.key()).dump() + ": " + compactText(it.value());
        out += n + 1 < settings.size() ? ",\n" : "\n";
    }
    out += " },\n \"objects\": [\n";
    const Json& objects = scene.at("objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        out += "  ";
        writeObject(out, objects[i], 0);
        out += i + 1 < objects.size() ? ",\n" : "\n";
    }
    out += " ]\n}\n";
    return out;
}

}  // namespace levelgen
