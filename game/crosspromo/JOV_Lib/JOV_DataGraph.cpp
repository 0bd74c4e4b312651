/*
 * Converts JOV_Data to the object graph kept in the cache file and back. Writing first describes
 * the five classes, then adds the nodes and links them from the root; reading walks from the root
 * by member name and checks class names and value kinds on the way. Both directions share the
 * class name constants and the table of remote settings members, which keeps them in step. A
 * reading error does not stop the walk at once: GraphReader remembers the first one, and fromGraph
 * rejects the whole record at the end.
 */
#include "game/crosspromo/JOV_Lib/JOV_DataGraph.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace stunts::JOV_Lib {

namespace {

using sky::NrbfGraph;
using sky::NrbfType;
using sky::NrbfValue;

// These names are written into the file and compared again on reading, so changing one makes cache
// files of earlier launches unreadable.
constexpr const char* kDataClass = "JOV_Lib.JOV_Data";
constexpr const char* kRemoteClass = "JOV_Lib.RemoteSettings_JOV";
constexpr const char* kAppsClass = "JOV_Lib.AppsList";
constexpr const char* kAppClass = "JOV_Lib.AppData_Struct";
constexpr const char* kGroupClass = "JOV_Lib.CreativeGroup";

using RemoteMember = std::pair<const char*, std::string RemoteSettings_JOV::*>;
// Drives both toGraph and fromGraph; its order is the member order in the file. A new string
// setting needs a row here and a larger array size, since a fourteenth row does not compile with
// 13.
const std::array<RemoteMember, 13> kRemoteMembers = {{
    {"videoAdsIOS", &RemoteSettings_JOV::videoAdsIOS},
    {"videoAdsGP", &RemoteSettings_JOV::videoAdsGP},
    {"mediationIOSAppID", &RemoteSettings_JOV::mediationIOSAppID},
    {"mediationIOSInterstitial", &RemoteSettings_JOV::mediationIOSInterstitial},
    {"mediationIOSRewarded", &RemoteSettings_JOV::mediationIOSRewarded},
    {"mediationIOSBanner", &RemoteSettings_JOV::mediationIOSBanner},
    {"mediationIOSNative", &RemoteSettings_JOV::mediationIOSNative},
    {"mediationGPAppID", &RemoteSettings_JOV::mediationGPAppID},
    {"mediationGPInterstitial", &RemoteSettings_JOV::mediationGPInterstitial},
    {"mediationGPRewarded", &RemoteSettings_JOV::mediationGPRewarded},
    {"mediationGPBanner", &RemoteSettings_JOV::mediationGPBanner},
    {"mediationGPNative", &RemoteSettings_JOV::mediationGPNative},
    {"creativeGroup", &RemoteSettings_JOV::creativeGroup},
}};

NrbfType userClass(const char* name) { return NrbfType::userClass(name, JOV_DataGraph::kLibrary); }

// Reads the graph back, remembering the first thing that does not fit.
class GraphReader {
public:
    // Keeps references only, so the graph and the error string must outlive the reader. The string
    // must be empty at the start, because ok() takes any text in it as a failure.
    GraphReader(const NrbfGraph& g, std::string& error) : g_(g), error_(error) {}

    bool ok() const { return error_.empty(); }

    // The object a member points at: nullptr for null (an empty record) or on error.
    const NrbfValue* record(const NrbfValue& owner, const char* member, const char* className) {
        const NrbfValue* v = value(owner, member);
        // Two cases end in nullptr: a missing member, already recorded as an error by value(), and
        // a stored null, which is allowed. Callers skip the record in both, and the final ok()
        // tells them apart.
        if (!v || v->isNull()) return nullptr;
        const sky::NrbfNode* node = g_.find(*v);
        if (!node || !node->isObject() || node->className() != className)
            return fail(std::string(member) + " is not a " + className);
        // Returns the reference rather than the node, because the caller passes it on as the owner
        // when it reads the record's own members.
        return v;
    }

    std::string string(const NrbfValue& owner, const char* member) {
        const NrbfValue* v = value(owner, member);
        if (!v || v->isNull()) return {};
        // The failure is recorded and the walk goes on; what is returned here no longer matters,
        // as fromGraph then gives nothing.
        if (!v->isString()) fail(std::string(member) + " is not a string");
        return v->asString();
    }

    std::vector<std::string> strings(const NrbfValue& owner, const char* member) {
        std::vector<std::string> out;
        for (const NrbfValue& item : items(owner, member)) {
            if (!item.isNull() && !item.isString()) fail(std::string(member) + " holds something other than strings");
            out.push_back(item.asString());
        }
        return out;
    }

    std::vector<NrbfValue> items(const NrbfValue& owner, const char* member) {
        const NrbfValue* v = value(owner, member);
        if (!v) return {};
        std::optional<std::vector<NrbfValue>> list = g_.listItems(*v);
        if (!list) {
            fail(std::string(member) + " is not a list");
            return {};
        }
        // The move is needed: the vector sits inside the optional, so returning *list alone would
        // copy every item.
        return std::move(*list);
    }

    const sky::NrbfNode* object(const NrbfValue& v) { return g_.find(v); }

    const NrbfValue* fail(std::string why) {
        // The first reason wins. If "name" is missing and "imageUrls" is not a list, the error
        // stays "missing member name".
        if (error_.empty()) error_ = std::move(why);
        return nullptr;
    }

private:
    const NrbfValue* value(const NrbfValue& owner, const char* member) {
        const NrbfValue* v = g_.member(owner, member);
        // A member that is absent is an error, unlike one that is present and null: the writer
        // puts every member in the file.
        if (!v) return fail(std::string("missing member ") + member);
        return v;
    }

    const NrbfGraph& g_;
    std::string& error_;
};

}  // namespace

NrbfGraph JOV_DataGraph::toGraph(const JOV_Data& data) {
    NrbfGraph g;
    const NrbfType str = NrbfType::string();
    const NrbfType stringList = NrbfGraph::listType(str);
    const NrbfType appType = userClass(kAppClass);

    std::vector<std::pair<std::string, NrbfType>> remoteMembers;
    std::vector<NrbfValue> remoteValues;
    // Names and values are pushed in the same pass, so the n-th value belongs to the n-th member
    // of the class made from them below.
    for (const auto& [name, field] : kRemoteMembers) {
        remoteMembers.emplace_back(name, str);
        remoteValues.push_back(NrbfValue::string(data.remoteSettings_JOV.*field));
    }
    auto remoteClass = NrbfGraph::makeClass(kRemoteClass, kLibrary, std::move(remoteMembers));
    auto appClass = NrbfGraph::makeClass(
        kAppClass, kLibrary,
        {{"name", str}, {"playStoreLink", str}, {"appStoreLink", str}, {"imageUrls", stringList}});
    auto appsClass = NrbfGraph::makeClass(kAppsClass, kLibrary, {{"gameList", NrbfGraph::listType(appType)}});
    auto groupClass =
        NrbfGraph::makeClass(kGroupClass, kLibrary, {{"appNames_GP", stringList}, {"appNames_IOS", stringList}});
    auto dataClass = NrbfGraph::makeClass(kDataClass, kLibrary,
                                          {{"remoteSettings_JOV", userClass(kRemoteClass)},
                                           {"appsList", userClass(kAppsClass)},
                                           {"creativeGroup", userClass(kGroupClass)}});

    // Adds a list node to g and returns a reference to it. An empty vector still gets its own node
    // with no items, not a null.
    auto strings = [&](const std::vector<std::string>& list) {
        std::vector<NrbfValue> items;
        items.reserve(list.size());
        for (const std::string& s : list) items.push_back(NrbfValue::string(s));
        return NrbfValue::ref(g.addList(str, std::move(items)));
    };

    // The root first: the writer lays the file out from it whatever the node order.
    sky::NrbfRef root = g.addObject(dataClass, {NrbfValue(), NrbfValue(), NrbfValue()});
    sky::NrbfRef remote = g.addObject(remoteClass, std::move(remoteValues));
    std::vector<NrbfValue> games;
    games.reserve(data.appsList.gameList.size());
    // Arguments are evaluated before the call, so a game's imageUrls list is in the graph before
    // the game object that refers to it. Two games add two lists and two objects, and only then
    // the gameList list that holds both.
    for (const AppData_Struct& a : data.appsList.gameList)
        games.push_back(NrbfValue::ref(g.addObject(appClass, {NrbfValue::string(a.name),
                                                              NrbfValue::string(a.playStoreLink),
                                                              NrbfValue::string(a.appStoreLink), strings(a.imageUrls)})));
    sky::NrbfRef apps = g.addObject(appsClass, {NrbfValue::ref(g.addList(appType, std::move(games)))});
    sky::NrbfRef group =
        g.addObject(groupClass, {strings(data.creativeGroup.appNames_GP), strings(data.creativeGroup.appNames_IOS)});
    // The root was added with three nulls because its targets did not exist yet. The values go by
    // position and must follow the member order of dataClass: settings, catalogue, group.
    g.node(root).values = {NrbfValue::ref(remote), NrbfValue::ref(apps), NrbfValue::ref(group)};
    g.setRoot(NrbfValue::ref(root));
    return g;
}

std::optional<JOV_Data> JOV_DataGraph::fromGraph(const NrbfGraph& graph, std::string& error) {
    error.clear();
    const sky::NrbfNode* rootNode = graph.find(graph.root());
    // The class name is checked before anything is read, so a well-formed file holding some other
    // root is turned down here.
    if (!rootNode || !rootNode->isObject() || rootNode->className() != kDataClass) {
        error = "the root is not a JOV_Data";
        return std::nullopt;
    }
    GraphReader r(graph, error);
    const NrbfValue& root = graph.root();
    JOV_Data d;

    // A null record is skipped and leaves the default empty strings in place.
    if (const NrbfValue* remote = r.record(root, "remoteSettings_JOV", kRemoteClass))
        for (const auto& [name, field] : kRemoteMembers) d.remoteSettings_JOV.*field = r.string(*remote, name);

    if (const NrbfValue* apps = r.record(root, "appsList", kAppsClass)) {
        for (const NrbfValue& game : r.items(*apps, "gameList")) {
            const sky::NrbfNode* node = r.object(game);
            // One entry of the wrong class ends the loop and, through fail(), costs the whole
            // record, not just that game.
            if (!node || !node->isObject() || node->className() != kAppClass) {
                r.fail("the game list holds something other than AppData_Struct");
                break;
            }
            AppData_Struct a;
            a.name = r.string(game, "name");
            a.playStoreLink = r.string(game, "playStoreLink");
            a.appStoreLink = r.string(game, "appStoreLink");
            a.imageUrls = r.strings(game, "imageUrls");
            d.appsList.gameList.push_back(std::move(a));
        }
    }

    if (const NrbfValue* group = r.record(root, "creativeGroup", kGroupClass)) {
        d.creativeGroup.appNames_GP = r.strings(*group, "appNames_GP");
        d.creativeGroup.appNames_IOS = r.strings(*group, "appNames_IOS");
    }

    // All or nothing: a partly filled d never reaches the caller, whichever member failed.
    if (!r.ok()) return std::nullopt;
    return d;
}

}  // namespace stunts::JOV_Lib
