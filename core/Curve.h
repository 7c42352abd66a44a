#pragma once
// Fixed-degree Bézier curves behind one base. Parameters are never clamped.
#include <array>
#include <vector>

#include "engine/Vector3.h"

class Curve {
public:
    virtual ~Curve() = default;
    virtual int GetNumPoints() const { return 0; }
    virtual engine::Vector3 GetPoint(int n) const { return engine::Vector3::zero(); }
    virtual void GetInterpolatedPoint(float t, engine::Vector3& v) const { v = engine::Vector3::zero(); }
    virtual engine::Vector3 GetLastPoint() const { return engine::Vector3::zero(); }
};

// Index errors throw std::out_of_range("?????").
class CubicBezierCurve : public Curve {
public:
    engine::Vector3 p0, p1, p2, p3;

    int GetNumPoints() const override { return 4; }
    engine::Vector3 GetPoint(int n) const override;
    void GetInterpolatedPoint(float t, engine::Vector3& v) const override;
    engine::Vector3 GetLastPoint() const override { return p3; }
};

class QuadraticBezierCurve : public Curve {
public:
    engine::Vector3 p0, p1, p2;

    int GetNumPoints() const override { return 3; }
    engine::Vector3 GetPoint(int n) const override;
    void GetInterpolatedPoint(float t, engine::Vector3& v) const override;
    engine::Vector3 GetLastPoint() const override { return p2; }
};

// A Bézier curve of degree count - 1 over at most MAXPOINTCOUNT points, evaluated in one
// scratch array shared by every instance (main thread only).
class CubicBezierCurve2 : public Curve {
public:
    static constexpr int MAXPOINTCOUNT = 10;

    std::vector<engine::Vector3> p = std::vector<engine::Vector3>(4);

    // Items 0 to 3 of p.
    engine::Vector3 p0() const { return p.at(0); }
    engine::Vector3 p1() const { return p.at(1); }
    engine::Vector3 p2() const { return p.at(2); }
    engine::Vector3 p3() const { return p.at(3); }
    void Setp0(engine::Vector3 v) { p.at(0) = v; }
    void Setp1(engine::Vector3 v) { p.at(1) = v; }
    void Setp2(engine::Vector3 v) { p.at(2) = v; }
    void Setp3(engine::Vector3 v) { p.at(3) = v; }

    int GetNumPoints() const override { return static_cast<int>(p.size()); }
    engine::Vector3 GetPoint(int n) const override;
    // No points, or more than MAXPOINTCOUNT, throws std::out_of_range("?????").
    void GetInterpolatedPoint(float t, engine::Vector3& v) const override;
    engine::Vector3 GetLastPoint() const override;

private:
    static std::array<engine::Vector3, MAXPOINTCOUNT> sp;
};
