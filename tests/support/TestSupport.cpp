#include "TestSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace skytest {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "skyway-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace skytest
