#include "engine/core/ContentReader.h"

#include <fstream>
#include <sstream>

namespace sky {

namespace {
// Brackets nested deeper than any content needs are refused before parsing: copies and
// comparisons of a parsed document recurse, and a hostile file must not exhaust the stack.
void checkNesting(std::string_view text, const std::string& file) {
    int depth = 0;
    bool inString = false;
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxContentNesting)
                throw ContentError((file.empty() ? std::string("content") : file) + ": nested more than " +
                                   std::to_string(kMaxContentNesting) + " levels deep at line " + std::to_string(line) +
                                   ", column " + std::to_string(i - lineStart + 1));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}
}  // namespace

json parseContent(std::string_view text, const std::string& file) {
    checkNesting(text, file);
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
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (!ec && std::filesystem::is_directory(status)) throw ContentError(file.string() + ": is a folder, not a file");
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw ContentError(file.string() + ": is not a regular file");
    // Content is a few hundred kilobytes; a file far beyond that is not content.
    if (auto size = std::filesystem::file_size(file, ec); !ec && size > kMaxContentFileBytes)
        throw ContentError(file.string() + ": is " + std::to_string(size / (1024 * 1024)) + " MiB, more than the " +
                           std::to_string(kMaxContentFileBytes / (1024 * 1024)) + " MiB a content file may hold");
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
