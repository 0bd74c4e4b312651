/*
 * Turns stored JSON into fresh GameObject trees. A loader registered during static initialisation
 * calls fromFile, which checks the file's shape and keeps its "template" object; each build then
 * reads that JSON again with its own LoadContext, so copies share no reading state.
 */
#include "engine/core/Template.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectReader.h"
#include "engine/core/Resources.h"

namespace sky {

Template::Template(std::string name, std::string file, const nlohmann::json& root)
    : file_(std::move(file)), root_(std::make_unique<nlohmann::json>(root)) {
    setName(std::move(name));
}

Template::~Template() = default;

namespace {
// Templates may hold instances of other templates; one that holds itself, directly or
// through others, would never end.
constexpr int kMaxTemplateNesting = 32;
thread_local int gTemplateNesting = 0;
// Lowers the depth on every way out, a throw included, so a failed build does not count against
// later ones.
struct NestingScope {
    NestingScope() { ++gTemplateNesting; }
    ~NestingScope() { --gTemplateNesting; }
};
}  // namespace

std::unique_ptr<GameObject> Template::build() const {
    NestingScope nesting;
    LoadContext ctx;
    ctx.file = file_;
    // This build is already counted, so 32 nested builds pass and the 33rd throws.
    if (gTemplateNesting > kMaxTemplateNesting)
        ctx.fail("templates are nested more than " + std::to_string(kMaxTemplateNesting) +
                 " deep (does a template hold an instance of itself?)");
    ObjectReader reader(ctx);
    auto g = reader.build(*root_);
    // The root exists only now, and has to be in the context before finish for "find" references.
    ctx.roots = {g.get()};
    reader.finish();
    return g;
}

std::shared_ptr<Template> Template::fromFile(const std::string& file, const std::string& name) {
    nlohmann::json j = readContentFile(file);
    if (!j.is_object() || !j.contains("template")) throw ContentError(file + ": a template file needs a \"template\" object");
    return std::make_shared<Template>(name, file, j["template"]);
}

namespace {
const bool registered = [] {
    Resources::registerLoader(Template::kAssetKind, {".json"}, [](const std::filesystem::path& f, const std::string& n) {
        return std::static_pointer_cast<Asset>(Template::fromFile(f.string(), n));
    });
    return true;
}();
}  // namespace

}  // namespace sky
