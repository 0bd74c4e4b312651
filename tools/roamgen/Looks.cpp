/*
 * Gathers box pieces into one model, so that a single object draws them all. Each add stores a
 * piece as a coloured part and hands back the collider object the scene still needs, if there is
 * one. object() makes the renderer that names the model, and write() puts out the parts gathered
 * so far, so it belongs after the last add.
 */
#include <cmath>

#include "Roam.h"

namespace roamgen {
namespace {

// Millimetres are enough, and the bytes stay tidy.
double mm(double v) {
    // A tiny negative such as -0.0002 rounds to minus zero, which would print as "-0.0"; the test
    // turns it into plain 0.
    double r = std::round(v * 1000) / 1000;
    return r == 0 ? 0.0 : r;
}

}  // namespace

Look::Look(std::string model, std::string material, Vec origin)
    : model_(std::move(model)), material_(std::move(material)), origin_(origin) {}

Json Look::add(const Json& piece, const std::string& color) {
    const Json& pos = piece.at("position");
    Json part = Json::object();
    bool collider = false;
    for (const Json& c : piece.at("components")) {
        if (c.at("type") == "MeshRenderer") part["mesh"] = c.at("fields").at("mesh");
        if (c.at("type") == "BoxCollider") collider = true;
    }
    // Parts are relative to the origin, where object() places the model: x 12 with origin 10 is
    // stored as 2.
    part["position"] = Json::array({mm(pos[0].get<double>() - origin_.x), mm(pos[1].get<double>() - origin_.y),
                                    mm(pos[2].get<double>() - origin_.z)});
    if (piece.contains("rotation")) part["rotation"] = piece["rotation"];
    if (piece.contains("scale")) part["scale"] = piece["scale"];
    part["color"] = color;
    parts_.push_back(part);
    if (!collider) return Json::array();
    // The collider is an object of its own, so it keeps the piece's full position.
    Json c = {{"name", piece.at("name")}, {"position", pos}};
    if (piece.contains("rotation")) c["rotation"] = piece["rotation"];
    if (piece.contains("scale")) c["scale"] = piece["scale"];
    c["components"] = Json::array({{{"type", "BoxCollider"}}});
    return Json::array({c});
}

Json Look::object(const std::string& name) const {
    Json o = {{"name", name}};
    if (origin_.x != 0 || origin_.y != 0 || origin_.z != 0) o["position"] = vec(origin_);
    o["components"] = Json::array({{{"type", "MeshRenderer"}, {"fields", {{"model", model_}, {"sharedMaterial", material_}}}}});
    return o;
}

void Look::write(Files& out) const { out.push_back({model_, {{"model", {{"parts", parts_}}}}}); }

}  // namespace roamgen
