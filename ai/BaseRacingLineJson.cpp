// The JSON track file of BaseRacingLine.
#include <cmath>

#include <nlohmann/json.hpp>

#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"

using engine::Color;
using engine::Vector3;
using Json = nlohmann::ordered_json;

namespace {

// Points into the object, so the result lives only as long as the parsed document. A missing key
// or a non-object gives null, which lets the readers be called on any value.
const Json* Member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A number through its text form: JSON numbers and numeric strings; NaN and infinity are unreadable.
bool ReadNumber(const Json& object, const char* key, float& out) {
    const Json* v = Member(object, key);
    if (!v) return false;
    std::string text;
    // The number is written out and parsed again, so 0.5 and "0.5" go through one parser and give
    // the same float.
    if (v->is_number()) text = v->dump();
    else if (v->is_string()) text = v->get_ref<const std::string&>();
    else return false;
    float f = 0.0f;
    if (!engine::NumberText::TryParse(text, f, engine::NumberLocale::Invariant()) || !std::isfinite(f)) return false;
    // Written only on success, so a caller's default survives an unreadable value.
    out = f;
    return true;
}

// A flag that is absent or is not a JSON boolean reads as true; 0 and the text "false" do too.
bool ReadBool(const Json& object, const char* key) {
    const Json* v = Member(object, key);
    return v && v->is_boolean() ? v->get<bool>() : true;
}

bool ReadColor(const Json& object, const char* key, Color& out) {
    const Json* v = Member(object, key);
    if (!v) return false;
    Color c;
    // All four channels or nothing: a colour without "a" is unreadable, and out keeps its value.
    if (!ReadNumber(*v, "r", c.r) || !ReadNumber(*v, "g", c.g) || !ReadNumber(*v, "b", c.b) || !ReadNumber(*v, "a", c.a))
        return false;
    out = c;
    return true;
}

Color ColorOr(const Json& object, const char* key, Color fallback) {
    Color c;
    return ReadColor(object, key, c) ? c : fallback;
}

// Every field is required and reading stops at the first bad one, which leaves s half filled; the
// caller must drop it on false.
bool ReadSector(const Json& e, TrackSector& s) {
    return ReadColor(e, "color", s.color) && ReadNumber(e, "look_ahead_distance", s.lookAheadDistance) &&
           ReadNumber(e, "grip_modifier", s.gripModifier) && ReadNumber(e, "deceleration_modifier", s.decelerationModifier) &&
           ReadNumber(e, "percentage_end_of_sector", s.percentageEndOfSector);
}

bool ReadNode(const Json& e, RacingLineNode& n) {
    const Json* p = Member(e, "position");
    if (!p || !ReadNumber(*p, "x", n.position.x) || !ReadNumber(*p, "y", n.position.y) || !ReadNumber(*p, "z", n.position.z))
        return false;
    if (!ReadNumber(e, "left_border_distance", n.leftBorderDistance) ||
        !ReadNumber(e, "right_border_distance", n.rightBorderDistance) ||
        !ReadNumber(e, "left_wall_distance", n.leftWallDistance) || !ReadNumber(e, "right_wall_distance", n.rightWallDistance))
        return false;
    // Banking alone is optional; without it the node keeps its default.
    float banking = 0.0f;
    if (ReadNumber(e, "banking", banking)) n.banking = banking;
    return true;
}

// A "sectors" or "nodes" that is not an array counts as missing.
const Json* ArrayMember(const Json& object, const char* key) {
    const Json* v = Member(object, key);
    return v && v->is_array() ? v : nullptr;
}

Json ColorJson(const Color& c) {
    // Widening to double is exact, so the text holds the float's full value: 0.1f is written as
    // 0.10000000149011612.
    return Json{{"r", static_cast<double>(c.r)}, {"g", static_cast<double>(c.g)}, {"b", static_cast<double>(c.b)},
                {"a", static_cast<double>(c.a)}};
}

} // namespace

RacingLine* BaseRacingLine::FromJson(const std::string& text, engine::GameObject* target) {
    if (text.empty() || text == "null" || !target) return nullptr;
    // With exceptions turned off, bad text yields a discarded value instead of a throw.
    const Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        Debug::LogError("BaseRacingLine : the track file is not JSON");
        return nullptr;
    }
    return FromJson(value, target);
}

RacingLine* BaseRacingLine::FromJson(const Json& value, engine::GameObject* target) {
    // JSON that parses but is not an object, such as an array, gives none without a log entry.
    if (!target || !value.is_object()) return nullptr;
    // A line already on the object is reused, so loading again overwrites it and does not add a
    // second.
    RacingLine* r = target->GetComponent<RacingLine>();
    if (!r) r = target->AddComponent<RacingLine>();
    if (!r) return nullptr;
    r->closedPath = ReadBool(value, "closed_path");
    r->showRacingLine = ReadBool(value, "show_racing_line");
    r->showTrack = ReadBool(value, "show_track");
    r->showWalls = ReadBool(value, "show_walls");
    r->showHandles = ReadBool(value, "show_handles");
    r->showNodes = ReadBool(value, "show_nodes");
    r->showLocalAxis = ReadBool(value, "show_local_axis");
    r->trackColor = ColorOr(value, "track_color", Color(1.0f, 0.5f, 0.0f, 1.0f));
    r->wallColor = ColorOr(value, "wall_color", Color(1.0f, 0.0f, 0.0f, 1.0f));
    r->nodeColor = ColorOr(value, "node_color", Color(1.0f, 1.0f, 1.0f, 1.0f));

    std::vector<TrackSector> sectors;
    if (const Json* list = ArrayMember(value, "sectors"))
        for (const Json& e : *list)
            if (TrackSector s; ReadSector(e, s)) sectors.push_back(s);
    // Unreadable sectors are skipped and the rest kept. The list replaces the old one even when
    // empty, and sectors() then supplies its default.
    r->SetSectors(std::move(sectors));

    std::vector<RacingLineNode> nodes;
    if (const Json* list = ArrayMember(value, "nodes"))
        for (const Json& e : *list)
            if (RacingLineNode n; ReadNode(e, n)) nodes.push_back(n);
    r->SetNodes(std::move(nodes));

    // Has to come last: the control points are built from the nodes set above, and those of an
    // earlier load stay in place until here.
    r->ApplyChanges();
    return r;
}

// Takes the line non-const because sectors() and nodes() may fill in defaults, so an empty line is
// written with them and changed by the call.
std::string BaseRacingLine::ToJson(BaseRacingLine& r) {
    Json out;
    out["closed_path"] = r.closedPath;
    out["show_racing_line"] = r.showRacingLine;
    out["show_track"] = r.showTrack;
    out["show_walls"] = r.showWalls;
    out["show_handles"] = r.showHandles;
    out["show_nodes"] = r.showNodes;
    out["show_local_axis"] = r.showLocalAxis;
    out["track_color"] = ColorJson(r.trackColor);
    out["wall_color"] = ColorJson(r.wallColor);
    out["node_color"] = ColorJson(r.nodeColor);
    Json sectors = Json::array();
    for (const TrackSector& s : r.sectors()) {
        Json e;
        e["look_ahead_distance"] = static_cast<double>(s.lookAheadDistance);
        e["grip_modifier"] = static_cast<double>(s.gripModifier);
        e["deceleration_modifier"] = static_cast<double>(s.decelerationModifier);
        e["percentage_end_of_sector"] = static_cast<double>(s.percentageEndOfSector);
        e["color"] = ColorJson(s.color);
        sectors.push_back(std::move(e));
    }
    out["sectors"] = std::move(sectors);
    Json nodes = Json::array();
    // Rotation and maximum speed are left out, since ApplyChanges rebuilds both on load.
    for (const RacingLineNode& n : r.nodes()) {
        Json e;
        e["position"] = Json{{"x", static_cast<double>(n.position.x)}, {"y", static_cast<double>(n.position.y)},
                             {"z", static_cast<double>(n.position.z)}};
        e["left_border_distance"] = static_cast<double>(n.leftBorderDistance);
        e["right_border_distance"] = static_cast<double>(n.rightBorderDistance);
        e["left_wall_distance"] = static_cast<double>(n.leftWallDistance);
        e["right_wall_distance"] = static_cast<double>(n.rightWallDistance);
        e["banking"] = static_cast<double>(n.banking);
        nodes.push_back(std::move(e));
    }
    out["nodes"] = std::move(nodes);
    // One line of text. NaN and infinity come out as null, which ReadNumber refuses, so a node
    // with such a position is dropped at the next load.
    return out.dump();
}
