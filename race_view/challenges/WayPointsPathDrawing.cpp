// The path's editing and drawing side: the racing line made from its way points and its
// debug lines.
#include <algorithm>
#include <vector>

#include "ai/RacingLine.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "race_view/challenges/PlayerFollowPath.h"
#include "race_view/challenges/WayPointsPath.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Magenta marks the heading a line asks for and green its direction of travel; blue, red and black
// mark the corridor's borders from pathMinWidth, pathMaxWidth and failDistance.
const Color kMagenta(1.0f, 0.0f, 1.0f, 1.0f);
const Color kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const Color kBlue(0.0f, 0.0f, 1.0f, 1.0f);
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Square to the line a→b on the ground, to its right; zero for a line of no length.
Vector3 Across(Vector3 a, Vector3 b) {
    Vector3 d = b - a;
    // Dropping the height keeps the corridor's width level on slopes. A line along +z gives +x,
    // and a purely vertical line gives zero as well.
    d.y = 0.0f;
    if (!(d.magnitude() > 0.0f)) return Vector3::zero();
    return Vector3::Cross(Vector3::up(), d).normalized();
}

} // namespace

void wayPointsPath::CreateRacingLine() {
    std::vector<RacingLineNode> nodes;
    for (int i = 1; i < wayPointCount(); ++i) {
        RacingLineNode node;
        node.position = wayPoint(i);
        node.rotation = transform()->GetChild(i)->rotation();
        nodes.push_back(node);
    }
    engine::GameObject* holder = engine::GameObject::Create("1__Racing Line");
    // The holder goes beside the path because children of the path count as way points; placed
    // below it, the holder would become one more.
    holder->transform()->SetParent(transform()->parent(), true);
    holder->transform()->SetPosition(transform()->position());
    auto* line = holder->AddComponent<RacingLine>();
    line->SetNodes(std::move(nodes));
    // front() needs at least one sector to exist once the nodes are set. The modifier and the open
    // end are set before ApplyChanges so that it works with both.
    line->sectors().front().gripModifier = 10.0f;
    line->closedPath = false;
    line->ApplyChanges();
    // Each call makes a new holder, and racingLine refers to the latest one.
    racingLine = line;
}

void wayPointsPath::drawLine(Vector3 p1, Vector3 p2) const { Debug::DrawLine(p1, p2, lineColor); }

void wayPointsPath::drawLine(int lineIndex) const {
    // Line i needs way points i and i + 1, so the last way point starts no line.
    if (lineIndex < 0 || lineIndex + 1 >= wayPointCount()) return;
    Debug::DrawLine(wayPoint(lineIndex), wayPoint(lineIndex + 1), kGreen);
}

void wayPointsPath::DrawLines() const {
    const int count = wayPointCount();
    const playerFollowPath* player = playerFollowPath::currentPlayer;
    for (int i = 0; i + 1 < count; ++i) {
        const Vector3 a = wayPoint(i), b = wayPoint(i + 1);
        Debug::DrawLine(a, b, getLineColor(i));
        const Vector3 middle = (a + b) * 0.5f;
        // Points against the direction of travel, so barbs drawn from the middle at 45 degrees to
        // either side form an arrowhead towards b.
        const Vector3 back = (a - b).normalized();
        if (sDrawPathOrientation) {
            // With a pan of 0 this arrowhead points the same way as the green one; its barbs are
            // 0.5 long against 0.1, so both can be told apart.
            const Vector3 heading = Quaternion::AngleAxis(getPanValue(i), Vector3::up()) * back;
            for (float turn : {45.0f, -45.0f})
                Debug::DrawLine(middle, middle + Quaternion::AngleAxis(turn, Vector3::up()) * heading * 0.5f, kMagenta);
        }
        if (sDrawPathDirecttion)
            for (float turn : {45.0f, -45.0f})
                Debug::DrawLine(middle, middle + Quaternion::AngleAxis(turn, Vector3::up()) * back * 0.1f, kGreen);
        // The corridor's widths come from the current player object, so without one only the line
        // and its barbs are drawn.
        if (!sDrawRanges || !player) continue;
        // At a shared way point the border turns halfway between the two lines.
        auto acrossAt = [&](int point) {
            // Adds the sideways directions of the lines meeting at this point; the path's ends
            // have just one. Directions +x and +z give about (0.71, 0, 0.71). Where a line doubles
            // straight back they cancel out, and the border meets the way point itself.
            Vector3 sum = Vector3::zero();
            if (point > 0) sum = sum + Across(wayPoint(point - 1), wayPoint(point));
            if (point + 1 < count) sum = sum + Across(wayPoint(point), wayPoint(point + 1));
            return sum.magnitude() > 0.0f ? sum.normalized() : Vector3::zero();
        };
        const Vector3 sideA = acrossAt(i), sideB = acrossAt(i + 1);
        // Each width is measured from the line to one side, so a value of 2 draws borders 4 apart.
        const std::pair<float, Color> borders[] = {
            {player->pathMinWidth, kBlue}, {player->pathMaxWidth, kRed}, {player->failDistance, kBlack}};
        for (const auto& [width, colour] : borders)
            for (float side : {1.0f, -1.0f})
                Debug::DrawLine(a + sideA * (width * side), b + sideB * (width * side), colour);
    }
}

void wayPointsPath::showMessage(const std::string& val) const { Debug::Log("++++++++++++" + val); }

void wayPointsPath::executeLineEvent(int lineIndex) const { static_cast<void>(getLineCurveTime(lineIndex)); }

void wayPointsPath::OnFrame() {
    const playerFollowPath* player = playerFollowPath::currentPlayer;
    // Without a current player, enableRender alone decides in a debug build; with one, its
    // inEditorDrawPaths must be set too.
    if (enableRender && Debug::isDebugBuild() && (!player || player->inEditorDrawPaths)) DrawLines();
}

void wayPointsPath::RemapReferences(const engine::ReferenceMap& map) { map.Remap(racingLine); }
