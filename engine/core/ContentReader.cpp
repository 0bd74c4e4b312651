#include "engine/core/ContentReader.h"

#include <fstream>
#include <sstream>

namespace sky {

json parseContent(std::string_view text, const std::string& file) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // nlohmann's text ("[json.exception.parse_error.101] parse error at line 1, ...")
        // already says where; keep only that part.
        std::string why = e.what();
        if (size_t at = why.find("] "); at != std::string::npos) why = why.substr(at + 2);
        throw ContentError((file.empty() ? std::string("content") : file) + ": not valid JSON: " + why);
    }
}

json readContentFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return parseContent(text.str(), file.string());
}

void failContent(const std::string& file, const std::string& keyPath, const std::string& what) {
    LoadContext ctx;
    ctx.file = file;
    if (!keyPath.empty()) ctx.keyPath = "." + keyPath;
    ctx.fail(what);
}

}  // namespace sky
