/*
 * Holds the mirror of the cache records and the functions that take it elsewhere. toGraph() builds
 * an NRBF object graph under the .NET class and member names, fromGraph() checks such a graph and
 * reads it back, and tokens() flattens a mirror into path and token pairs that can be compared one
 * by one. sampleCatalogue() makes the input. List capacities are carried through all of these, so
 * a difference in spare room shows up as well as a difference in content.
 */
#pragma once
// The cross-promotion cache records, mirrored for tests and benchmarks: conversion to
// and from an object graph, and the token form the C# interop program reads and writes
// (one token per field, in member order; see JovInterop.cs).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/serial/nrbf/NrbfGraph.h"

namespace jovtest {

// The .NET assembly name that toGraph() attaches to each JOV_Lib class and to the references to
// those classes.
inline constexpr const char* kLibrary = "JOV_Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// This order ties several places together: the index in JovData::remote, the member order of the
// settings class in the graph, and the token order. The strings are also the member names that
// fromGraph() looks up, so a changed spelling breaks reading.
inline const std::array<const char*, 13> kRemoteFields = {
    "videoAdsIOS", "videoAdsGP", "mediationIOSAppID", "mediationIOSInterstitial",
    "mediationIOSRewarded", "mediationIOSBanner", "mediationIOSNative", "mediationGPAppID",
    "mediationGPInterstitial", "mediationGPRewarded", "mediationGPBanner", "mediationGPNative",
    "creativeGroup"};

struct StringList {
    std::vector<std::string> items;
    int32_t capacity = 0;  // length of the list's backing array
};

struct AppData {
    std::string name, playStoreLink, appStoreLink;
    StringList imageUrls;
};

struct JovData {
    std::array<std::string, 13> remote;  // in kRemoteFields order
    std::vector<AppData> games;
    int32_t gamesCapacity = 0;
    StringList appNamesGP, appNamesIOS;
};

// Describes the classes first, then creates the nodes and joins them by reference. Member values
// are passed as bare lists, so each list has to follow the member order given to makeClass.
inline sky::NrbfGraph toGraph(const JovData& d) {
    using sky::NrbfGraph;
    using sky::NrbfType;
    using sky::NrbfValue;
    NrbfGraph g;
    const NrbfType str = NrbfType::string();
    const NrbfType appType = NrbfType::userClass("JOV_Lib.AppData_Struct", kLibrary);
    const NrbfType stringListType = NrbfGraph::listType(str);

    // Adds a new list node to g and returns a reference to it. Two equal lists therefore become
    // two nodes and are not shared.
    auto stringList = [&](const StringList& list) {
        std::vector<NrbfValue> items;
        for (const std::string& s : list.items) items.push_back(NrbfValue::string(s));
        return NrbfValue::ref(g.addList(str, std::move(items), list.capacity));
    };

    std::vector<std::pair<std::string, NrbfType>> remoteMembers;
    std::vector<NrbfValue> remoteValues;
    // Names and values are pushed in step so that value i belongs to member i.
    for (size_t i = 0; i < kRemoteFields.size(); ++i) {
        remoteMembers.emplace_back(kRemoteFields[i], str);
        remoteValues.push_back(NrbfValue::string(d.remote[i]));
    }
    auto remoteClass = NrbfGraph::makeClass("JOV_Lib.RemoteSettings_JOV", kLibrary, remoteMembers);
    auto appClass = NrbfGraph::makeClass("JOV_Lib.AppData_Struct", kLibrary,
                                         {{"name", str}, {"playStoreLink", str}, {"appStoreLink", str},
                                          {"imageUrls", stringListType}});
    auto appsClass = NrbfGraph::makeClass("JOV_Lib.AppsList", kLibrary,
                                          {{"gameList", NrbfGraph::listType(appType)}});
    auto groupClass = NrbfGraph::makeClass("JOV_Lib.CreativeGroup", kLibrary,
                                           {{"appNames_GP", stringListType}, {"appNames_IOS", stringListType}});
    auto dataClass = NrbfGraph::makeClass(
        "JOV_Lib.JOV_Data", kLibrary,
        {{"remoteSettings_JOV", NrbfType::userClass("JOV_Lib.RemoteSettings_JOV", kLibrary)},
         {"appsList", NrbfType::userClass("JOV_Lib.AppsList", kLibrary)},
         {"creativeGroup", NrbfType::userClass("JOV_Lib.CreativeGroup", kLibrary)}});

    // Nodes are created in any order: the writer lays the file out from the root.
    sky::NrbfRef root = g.addObject(dataClass, {NrbfValue(), NrbfValue(), NrbfValue()});
    // The root already exists at this point with three blank values; its children are made from
    // here on and filled in at the end.
    sky::NrbfRef remote = g.addObject(remoteClass, std::move(remoteValues));
    std::vector<NrbfValue> games;
    for (const AppData& a : d.games)
        games.push_back(NrbfValue::ref(g.addObject(
            appClass, {NrbfValue::string(a.name), NrbfValue::string(a.playStoreLink),
                       NrbfValue::string(a.appStoreLink), stringList(a.imageUrls)})));
    // The list takes references to the game objects, so those have to be added first. Its capacity
    // may exceed the item count.
    sky::NrbfRef gameList = g.addList(appType, std::move(games), d.gamesCapacity);
    sky::NrbfRef apps = g.addObject(appsClass, {NrbfValue::ref(gameList)});
    sky::NrbfRef group = g.addObject(groupClass, {stringList(d.appNamesGP), stringList(d.appNamesIOS)});
    // Replaces the three blanks, in the order dataClass declares its members. The node is looked
    // up by its reference here, after the other nodes have been added.
    g.node(root).values = {NrbfValue::ref(remote), NrbfValue::ref(apps), NrbfValue::ref(group)};
    g.setRoot(NrbfValue::ref(root));
    return g;
}

// Reads a graph back into the records; error says what does not fit.
inline std::optional<JovData> fromGraph(const sky::NrbfGraph& g, std::string& error) {
    using sky::NrbfValue;
    // The error string must be empty on entry: the last check treats leftover text as a failure
    // and would refuse a good graph.
    const sky::NrbfNode* root = g.find(g.root());
    if (!root || root->className() != "JOV_Lib.JOV_Data") {
        error = "the root is not a JOV_Data";
        return std::nullopt;
    }
    // A missing member does not stop the reading. It sets error and yields a blank value, and the
    // check at the end rejects the whole result. A later problem overwrites an earlier message, so
    // error names the last one found. The blank is static because the lambda returns a reference
    // that must outlive the call.
    auto member = [&](const NrbfValue& obj, const char* name) -> const NrbfValue& {
        static const NrbfValue none;
        const NrbfValue* v = g.member(obj, name);
        if (!v) error = std::string("missing member ") + name;
        return v ? *v : none;
    };
    // A malformed list comes back empty with error set, so the caller can carry on and still fail
    // at the end.
    auto stringList = [&](const NrbfValue& list) {
        StringList out;
        auto items = g.listItems(list);
        if (!items) {
            error = "a string list is malformed";
            return out;
        }
        for (const NrbfValue& v : *items) out.items.push_back(v.asString());
        // Reached once listItems has accepted the list. The length of the backing array, spare
        // slots included, is the capacity: two names in an array of four give 4.
        const sky::NrbfNode* array = g.find(*g.member(list, "_items"));
        out.capacity = static_cast<int32_t>(array->values.size());
        return out;
    };

    JovData d;
    const NrbfValue& remote = member(g.root(), "remoteSettings_JOV");
    for (size_t i = 0; i < kRemoteFields.size(); ++i) d.remote[i] = member(remote, kRemoteFields[i]).asString();

    const NrbfValue& gameList = member(member(g.root(), "appsList"), "gameList");
    auto games = g.listItems(gameList);
    // Returns at once, unlike the string lists, because the lines below dereference the items and
    // the backing array.
    if (!games) {
        error = "the game list is malformed";
        return std::nullopt;
    }
    d.gamesCapacity = static_cast<int32_t>(g.find(*g.member(gameList, "_items"))->values.size());
    for (const NrbfValue& game : *games) {
        AppData a;
        a.name = member(game, "name").asString();
        a.playStoreLink = member(game, "playStoreLink").asString();
        a.appStoreLink = member(game, "appStoreLink").asString();
        a.imageUrls = stringList(member(game, "imageUrls"));
        d.games.push_back(std::move(a));
    }
    const NrbfValue& group = member(g.root(), "creativeGroup");
    d.appNamesGP = stringList(member(group, "appNames_GP"));
    d.appNamesIOS = stringList(member(group, "appNames_IOS"));
    // Collects the failures noted by member() and stringList(), so a partly filled record does not
    // reach the caller.
    if (!error.empty()) return std::nullopt;
    return d;
}

// Field path and token, in the order of JovInterop.cs.
inline std::vector<std::pair<std::string, std::string>> tokens(const JovData& d) {
    // Two mirrors are the same catalogue when these lists are equal; the path of the first
    // differing pair tells which field went wrong.
    std::vector<std::pair<std::string, std::string>> out;
    // Writes S and then two lower-case hex digits per byte, so spaces, line ends and non-ASCII
    // bytes cannot break a token. "Hi" becomes S4869 and an empty string is a plain S. The loop
    // variable is unsigned because a negative char would index before the digit table.
    auto str = [&](std::string path, const std::string& s) {
        static const char* hex = "0123456789abcdef";
        std::string t = "S";
        for (unsigned char c : s) {
            t += hex[c >> 4];
            t += hex[c & 15];
        }
        out.emplace_back(std::move(path), std::move(t));
    };
    // Three items in an array of four give L3/4. The count comes ahead of the items, so a reader
    // knows how many tokens follow.
    auto header = [&](std::string path, size_t count, int32_t capacity) {
        out.emplace_back(std::move(path), "L" + std::to_string(count) + "/" + std::to_string(capacity));
    };
    // Items get paths such as creativeGroup.appNames_GP[0]; an empty list leaves just its header.
    auto list = [&](const std::string& path, const StringList& l) {
        header(path, l.items.size(), l.capacity);
        for (size_t i = 0; i < l.items.size(); ++i) str(path + "[" + std::to_string(i) + "]", l.items[i]);
    };
    for (size_t i = 0; i < kRemoteFields.size(); ++i)
        str(std::string("remoteSettings_JOV.") + kRemoteFields[i], d.remote[i]);
    header("appsList.gameList", d.games.size(), d.gamesCapacity);
    for (size_t i = 0; i < d.games.size(); ++i) {
        const std::string p = "appsList.gameList[" + std::to_string(i) + "].";
        str(p + "name", d.games[i].name);
        str(p + "playStoreLink", d.games[i].playStoreLink);
        str(p + "appStoreLink", d.games[i].appStoreLink);
        list(p + "imageUrls", d.games[i].imageUrls);
    }
    list("creativeGroup.appNames_GP", d.appNamesGP);
    list("creativeGroup.appNames_IOS", d.appNamesIOS);
    return out;
}

// A catalogue with the awkward cases: non-ASCII names, repeated and empty strings, lists
// with spare capacity, empty lists, and games without icons.
inline JovData sampleCatalogue(size_t gameCount) {
    // The result depends on gameCount alone, so separate runs can compare their output. Zero games
    // is allowed.
    JovData d;
    d.remote = {"ios-video-id", "gp-video-id", "ca-app-pub-0000~1111", "ca-app-pub-0000/2222",
                "ca-app-pub-0000/3333", "", "", "ca-app-pub-0000~4444", "ca-app-pub-0000/5555",
                "ca-app-pub-0000/6666", "ca-app-pub-0000/7777", "", "Skyway Group A"};
    for (size_t i = 0; i < gameCount; ++i) {
        AppData a;
        // Games 3, 10, 17 and so on get the non-ASCII name.
        a.name = i % 7 == 3 ? "Méga Rampe " + std::to_string(i) + " \u2713" : "Stunt Game " + std::to_string(i);
        a.playStoreLink = "https://play.example.invalid/store/apps/details?id=com.maker.game" + std::to_string(i);
        // Odd games have an empty link; game 2 gets the number 100002.
        a.appStoreLink = i % 2 ? "" : "https://apps.example.invalid/app/id" + std::to_string(100000 + i);
        // Gives 0 to 3 icons in turn, so games 0, 4 and 8 have none and a capacity of four below
        // is enough for the rest.
        for (size_t j = 0; j < i % 4; ++j)
            a.imageUrls.items.push_back("https://cdn.example.invalid/icons/" + std::to_string(i) + "_" +
                                        std::to_string(j) + ".png");
        a.imageUrls.capacity = a.imageUrls.items.empty() ? 0 : 4;
        d.games.push_back(std::move(a));
    }
    // The same doubling as a list filled one item at a time: 5 games give a capacity of 8.
    size_t cap = gameCount ? 4 : 0;
    while (cap < gameCount) cap *= 2;
    d.gamesCapacity = static_cast<int32_t>(cap);
    // Up to six names plus the one added below make between 1 and 7 items, which fit the capacity
    // of 10.
    for (size_t i = 0; i < gameCount && i < 6; ++i) d.appNamesGP.items.push_back(d.games[i].name);
    // With no games this adds an empty string instead. The conditional makes its own copy of the
    // name, so the vector may reallocate while it grows.
    d.appNamesGP.items.push_back(d.appNamesGP.items.empty() ? "" : d.appNamesGP.items[0]);  // listed twice
    d.appNamesGP.capacity = 10;
    d.appNamesIOS.capacity = 0;
    return d;
}

}  // namespace jovtest
