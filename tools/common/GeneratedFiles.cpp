/*
 * Writes the files in name order and stops at the first failure, leaving those already written in
 * place.
 */
#include "common/GeneratedFiles.h"

#include <cstdio>
#include <fstream>

namespace toolmodel {

int writeFiles(const std::map<std::string, std::string>& files, const std::filesystem::path& folder) {
    for (const auto& [name, body] : files) {
        std::filesystem::path file = folder / name;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f << body;
        // Folder errors are ignored above because this one check catches them: a stream that
        // failed to open also fails here.
        if (!f.flush()) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("%s  %zu bytes\n", name.c_str(), body.size());
    }
    return 0;
}

}  // namespace toolmodel
