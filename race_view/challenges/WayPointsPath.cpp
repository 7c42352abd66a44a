/*
 * Measures how well a car follows a chain of way points and keeps the scores per line.
 * setLineScore widens a line's score range and reports the finished path to the player object,
 * while the path score functions average those ranges into an accuracy. The heading check compares
 * the car's rotation with the line's direction turned by the orientation curve. resetLines has to
 * run after the way points are in place, because it sizes the score list that the other methods
 * check against.
 */
#include "race_view/challenges/WayPointsPath.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "race_view/challenges/PlayerFollowPath.h"

using engine::Vector2;
using engine::Vector3;

engine::AnimationCurve wayPointsPath::defaultCurve() { return engine::AnimationCurve{{0.0f, 0.0f}, {10.0f, 0.0f}}; }

Vector3 wayPointsPath::GetClosetPoint(Vector3 a, Vector3 b, Vector3 p, bool segmentClamp) {
    const Vector3 ab = b - a;
    const float lengthSq = Vector3::Dot(ab, ab);
    if (!(lengthSq > 0.0f)) return a;   // coincident way points: the line is its start
    // For a line from x = 0 to x = 10 and a point at x = 15, t is 150 / 100 = 1.5; clamped to 1,
    // it gives the end point.
    float t = Vector3::Dot(p - a, ab) / lengthSq;
    if (segmentClamp && t > 1.0f) t = 1.0f;
    return a + ab * t;
}

int wayPointsPath::wayPointCount() const { return transform()->childCount(); }

Vector3 wayPointsPath::wayPoint(int index) const { return transform()->GetChild(index)->position(); }

void wayPointsPath::OnStart() {
    resetLines();
    currentPath = false;
}

void wayPointsPath::resetLines() {
    mScored = false;
    mLastEvalTime = 0.0f;
    // One entry per way point, which is one more than there are lines: 4 way points make 3 lines
    // and 4 entries.
    linesScores.assign(static_cast<std::size_t>(std::max(wayPointCount(), 0)), lineScore{});
}

float wayPointsPath::getLineScore(int lineIndex) const {
    // -1 stands for both an index out of range and a line without a score, and callers rely on it.
    if (lineIndex < 0 || lineIndex >= static_cast<int>(linesScores.size())) return -1.0f;
    return linesScores[static_cast<std::size_t>(lineIndex)].score();
}

float wayPointsPath::getNextLineScore(int lineIndex) const {
    const int lines = wayPointCount() - 1;
    return getLineScore(lineIndex + 1 < lines ? lineIndex + 1 : 0);   // after the last line: the first
}

Vector2 wayPointsPath::getPathScoreRange(int start, int end) const {
    float sum = 0.0f;
    int n = 0;
    for (int i = std::max(start, 0); i < end; ++i) {
        const float s = getLineScore(i);
        if (s < 0.0f) break;
        sum += s;
        ++n;
    }
    // Scores count errors, so the mean is turned round: 0.2 and 0.4 followed by an unscored line
    // give an accuracy of 0.7 and a count of 2.
    return n > 0 ? Vector2(1.0f - sum / static_cast<float>(n), static_cast<float>(n)) : Vector2(0.0f, 0.0f);
}

Vector2 wayPointsPath::getPathScore() const {
    const int lines = wayPointCount() - 1;
    const Vector2 r = getPathScoreRange(0, lines);
    // A count above 0 means there is at least one line, so the division never meets zero. Two
    // scored lines out of 4 give a share of 0.5.
    return r.y > 0.0f ? Vector2(r.x, r.y / static_cast<float>(lines)) : Vector2(0.0f, 0.0f);
}

void wayPointsPath::setLineScore(int lineIndex, float score, playerFollowPath& player) {
    // An infinite score would stay in the line's range until the next reset.
    if (lineIndex < 0 || lineIndex >= static_cast<int>(linesScores.size()) || !std::isfinite(score)) return;
    if (enableOrientation) {
        const float d = getPanDiff(lineIndex, player.playerTransform());
        // Beyond 30 degrees the heading error is averaged in, reaching 1 at 180 degrees. At 90
        // degrees a score of 0.2 becomes (0.4 + 0.2) * 0.5 = 0.3.
        if (d > 30.0f) score = ((d - 30.0f) / 150.0f + score) * 0.5f;
    }
    lineScore& line = linesScores[static_cast<std::size_t>(lineIndex)];
    line.minScore = std::min(line.minScore, score);
    line.maxScore = std::max(line.maxScore, score);
    if (!mScored && getNextLineScore(lineIndex) != -1.0f) {
        mScored = true;
        player.pathFinished(gameObject());
    }
}

Vector3 wayPointsPath::GetClosetLine(int lineIndex, engine::GameObject* player) const {
    // Without a valid line the player's own position comes back, which amounts to no distance from
    // the line.
    if (!player || lineIndex < 0 || lineIndex + 1 >= wayPointCount()) return player ? player->transform()->position() : Vector3::zero();
    return GetClosetPoint(wayPoint(lineIndex), wayPoint(lineIndex + 1), player->transform()->position(), true);
}

float wayPointsPath::getLineCurveTime(int lineIndex) const {
    const int count = wayPointCount();
    if (pathOrienationCurve.length() == 0 || count == 0) return 0.0f;
    return pathOrienationCurve.keys().back().time * static_cast<float>(lineIndex) / static_cast<float>(count);
}

float wayPointsPath::getPanValue(int lineIndex) const {
    if (pathOrienationCurve.length() == 0) return 0.0f;
    return pathOrienationCurve.Evaluate(getLineCurveTime(lineIndex));
}

float wayPointsPath::getPanDiff(int lineIndex, engine::GameObject* player) const {
    if (!player || lineIndex < 0 || lineIndex + 1 >= wayPointCount()) return 0.0f;
    const Vector3 back = wayPoint(lineIndex) - wayPoint(lineIndex + 1);
    if (!(back.magnitude() > 0.0f)) return 0.0f;
    // The 180 degrees undo the backward direction, so a pan of 0 asks the car to face the next way
    // point.
    const engine::Quaternion r = engine::Quaternion::LookRotation(back) *
                                 engine::Quaternion::AngleAxis(getPanValue(lineIndex) + 180.0f, Vector3::up());
    // A quaternion and its negative are the same rotation, hence the absolute value. The angle
    // covers pitch and roll as well as heading.
    const float dot = std::fabs(engine::Quaternion::Dot(r, player->transform()->rotation()));
    if (dot > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::min(dot, 1.0f)) * 57.29578f;
}

engine::Color wayPointsPath::getLineColor(int lineIndex) const {
    if (linesScores.empty() || lineIndex < 0 || lineIndex >= static_cast<int>(linesScores.size())) return engine::Color::white();
    const lineScore& line = linesScores[static_cast<std::size_t>(lineIndex)];
    if (!line.scored()) return currentPath ? engine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f) : engine::Color::white();
    // Scores can lie outside 0 to 1, so the value is clamped before it blends from blue to red;
    // 0.25 gives red 0.25 and blue 0.75.
    const float s = std::clamp((line.minScore + line.maxScore) * 0.5f, 0.0f, 1.0f);
    return {s, 0.0f, 1.0f - s, 1.0f};
}

float wayPointsPath::getPathLength() const {
    float length = 0.0f;
    for (int i = 0; i + 1 < wayPointCount(); ++i) length += (wayPoint(i + 1) - wayPoint(i)).magnitude();
    return length;
}

Vector3 wayPointsPath::getPathCenter() const {
    const int count = wayPointCount();
    // An empty path has no average to divide, so its own position stands in.
    if (count == 0) return transform()->position();
    Vector3 sum = Vector3::zero();
    for (int i = 0; i < count; ++i) sum += wayPoint(i);
    return sum / static_cast<float>(count);
}
