#pragma once
// A racing line: nodes along the ideal path, sectors with the racing AI's modifiers, and the
// spline control points built from them. Read and written as a JSON track file.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ai/RacingLineNode.h"
#include "ai/TrackSector.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"

class RacingLine;

class BaseRacingLine : public engine::Behaviour {
public:
    bool closedPath = true;
    bool showRacingLine = true;
    bool showTrack = false;
    bool showWalls = false;
    bool showNodes = true;
    bool showHandles = true;
    bool showLocalAxis = true;
    engine::Color trackColor = engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    engine::Color wallColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    engine::Color nodeColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

    // The track file. Text that is absent, empty, "null" or not JSON gives none (not-JSON is logged).
    static RacingLine* FromJson(const std::string& text, engine::GameObject* target);
    static RacingLine* FromJson(const nlohmann::ordered_json& value, engine::GameObject* target);
    static std::string ToJson(BaseRacingLine& r);

    // Never fewer than two nodes: one or none gets three default nodes appended.
    std::vector<RacingLineNode>& nodes();
    void SetNodes(std::vector<RacingLineNode> list) { _nodes = std::move(list); }
    // Never empty: one default sector when there is none.
    std::vector<TrackSector>& sectors();
    void SetSectors(std::vector<TrackSector> list) { _sectors = std::move(list); }

    // Control points; an absent array is built first.
    const std::vector<engine::Vector3>& racingLinePositionControlPoints();
    const std::vector<engine::Vector3>& leftBorderPositionControlPoints();
    const std::vector<engine::Vector3>& rightBorderPositionControlPoints();
    const std::vector<engine::Vector3>& leftWallPositionControlPoints();
    const std::vector<engine::Vector3>& rightWallPositionControlPoints();
    const std::vector<float>& bankingControlPoints();
    const std::vector<float>& maxSpeedControlPoints();
    const std::vector<float>& leftBorderDistanceControlPoints();
    const std::vector<float>& rightBorderDistanceControlPoints();
    const std::vector<float>& leftWallDistanceControlPoints();
    const std::vector<float>& rightWallDistanceControlPoints();

    // Rebuilds the control points, node rotations and node maximum speeds.
    void ApplyChanges();
    RacingLineNode GetNode(float t);
    // Index of the sector holding t, or -1 past the last sector's end.
    int GetSectorIndex(float t);
    int GetSectorIndex(int node);
    std::optional<TrackSector> GetTrackInformation(float t);
    // Values averaged over t1..t2, weighted by each sector's share.
    std::optional<TrackSector> GetTrackInformation(float t1, float t2);

    engine::Vector3 InterpolateRacingLinePosition(float t);
    engine::Quaternion InterpolateRacingLineRotation(float t);
    float InterpolateLeftBorderDistance(float t);
    float InterpolateRightBorderDistance(float t);
    float InterpolateLeftWallDistance(float t);
    float InterpolateRightWallDistance(float t);
    // The four distances above at one fraction, as each of them gives it.
    void InterpolateEdgeDistances(float t, float& leftBorder, float& rightBorder, float& leftWall, float& rightWall);
    float InterpolateBanking(float t);
    float InterpolateMaxSpeed(float t);
    engine::Vector3 InterpolateLeftBorderPosition(float t);
    engine::Vector3 InterpolateRightBorderPosition(float t);
    engine::Vector3 InterpolateLeftWallPosition(float t);
    engine::Vector3 InterpolateRightWallPosition(float t);

    virtual void CalculateRotations();
    virtual void CalculateMaxSpeeds();

    void OnCreate() override { ApplyChanges(); }

    // Authoring (the editor tool): each operation ignores an absent line and ends with
    // ApplyChanges, so the splines, node rotations and node speeds follow the edit.
    // Every node midway between its borders.
    static void CenterNodes(BaseRacingLine* r);
    // Straight and curved sectors from the line's shape, with their modifiers.
    static void GenerateSectors(BaseRacingLine* r);
    // About one node per metre, at most 1000.
    static void RedistributeNodes(BaseRacingLine* r);
    // The other direction of travel; the first node stays first.
    static void Reverse(BaseRacingLine* r);
    // Left: the last node to the front; right: the first to the end. A negative count rolls
    // the other way.
    static void RollNodesLeft(BaseRacingLine* r);
    static void RollNodesLeft(BaseRacingLine* r, int positions);
    static void RollNodesRight(BaseRacingLine* r);
    static void RollNodesRight(BaseRacingLine* r, int positions);

    // The measured length along the line between two track fractions, in metres.
    float MeasuredLength(float t1, float t2);

private:
    // The sector at t, or the last one where t has none.
    const TrackSector& SectorOrLast(float t);
    TrackSector AverageOrLast(float t1, float t2);
    const std::vector<engine::Vector3>& Positions(std::vector<engine::Vector3>& array);
    const std::vector<float>& Numbers(std::vector<float>& array);

    std::vector<RacingLineNode> _nodes;
    std::vector<TrackSector> _sectors;
    std::vector<engine::Vector3> _racingLinePositionControlPoints;
    std::vector<engine::Vector3> _leftBorderPositionControlPoints;
    std::vector<engine::Vector3> _rightBorderPositionControlPoints;
    std::vector<engine::Vector3> _leftWallPositionControlPoints;
    std::vector<engine::Vector3> _rightWallPositionControlPoints;
    std::vector<float> _bankingControlPoints;
    std::vector<float> _maxSpeedControlPoints;
    std::vector<float> _leftBorderDistanceControlPoints;
    std::vector<float> _rightBorderDistanceControlPoints;
    std::vector<float> _leftWallDistanceControlPoints;
    std::vector<float> _rightWallDistanceControlPoints;
};
