#pragma once
// A line on the ground to drive along: the object's children, in child order, are its way
// points; consecutive way points make its lines. Each line keeps the range of the scores the
// player earned on it (0 a perfect line, 1 the worst).
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine { class GameObject; }
class playerFollowPath;
class RacingLine;

class wayPointsPath : public engine::Behaviour {
public:
    struct lineScore {
        float minScore = 10000.0f;
        float maxScore = -1.0f;
        bool scored() const { return minScore <= maxScore; }
        float score() const { return scored() ? (minScore + maxScore) * 0.5f : -1.0f; }
    };

    // Carried with the path; nothing plays them.
    struct AnimEvent {
        std::string functionName;
        std::string stringParameter;
        float time = 0.0f;
    };

    // What DrawLines adds at each line's middle.
    static inline bool sDrawRanges = true;
    static inline bool sDrawPathDirecttion = true;
    static inline bool sDrawPathOrientation = true;
    static inline bool isRecording = false;

    bool currentPath = false;
    float pathDuration = 1.0f;
    bool enableOrientation = true;
    float pathOrienation = 0.0f;   // not read
    engine::AnimationCurve pathOrienationCurve = defaultCurve();
    std::vector<AnimEvent> pathEvents = {AnimEvent{}};
    // Development builds draw the path with DrawLines while this is set.
    bool enableRender = true;
    std::vector<lineScore> linesScores;
    bool mScored = false;
    float mLastEvalTime = 0.0f;
    engine::Ref<RacingLine> racingLine;   // made by CreateRacingLine
    engine::Color lineColor = engine::Color::white();

    static engine::AnimationCurve defaultCurve();
    // Nearest point of the line A→B to P; t is capped at 1 when clamped (never below). A line of
    // no length gives A.
    static engine::Vector3 GetClosetPoint(engine::Vector3 a, engine::Vector3 b, engine::Vector3 p, bool segmentClamp);

    int wayPointCount() const;
    engine::Vector3 wayPoint(int index) const;
    // (accuracy, share of lines done) over the lines scored from the first without a gap.
    engine::Vector2 getPathScore() const;
    // (accuracy, count) over lines start..end - 1 scored without a gap.
    engine::Vector2 getPathScoreRange(int start, int end) const;
    engine::Vector2 score() const { return getPathScore(); }
    float getLineScore(int lineIndex) const;
    float getNextLineScore(int lineIndex) const;
    void setLineScore(int lineIndex, float score, playerFollowPath& player);
    engine::Vector3 GetClosetLine(int lineIndex, engine::GameObject* player) const;
    // Degrees between the car's heading and the one the line asks for.
    float getPanDiff(int lineIndex, engine::GameObject* player) const;
    float getPanValue(int lineIndex) const;
    float getLineCurveTime(int lineIndex) const;
    engine::Color getLineColor(int lineIndex) const;
    void resetLines();
    float getPathLength() const;
    engine::Vector3 getPathCenter() const;

    // An open racing line "1__Racing Line" beside the path, a node per way point from the
    // second, the first sector's grip modifier 10.
    void CreateRacingLine();
    // Debug lines: p1 to p2 in lineColor; line i in green; the whole path with its barbs and,
    // with a current player, its corridor.
    void drawLine(engine::Vector3 p1, engine::Vector3 p2) const;
    void drawLine(int lineIndex) const;
    void DrawLines() const;
    void showMessage(const std::string& val) const;
    // Only works out the line's curve time.
    void executeLineEvent(int lineIndex) const;
    bool executeEvent(float start, float end) const { return false; }
    void LinkToAICars() {}

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;
};
