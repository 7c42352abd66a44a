#pragma once
// 4x4 float matrix acting on column vectors (m[row][col]); points are (x, y, z, 1).
#include "engine/Quaternion.h"
#include "engine/Vector4.h"

namespace engine {

class Transform;

struct Matrix4x4 {
    float m[4][4] = {};

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Scale(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // OpenGL-style clip space (-1..1 on every axis), camera looking down -z.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);

    float operator()(int row, int col) const { return m[row][col]; }
    float& operator()(int row, int col) { return m[row][col]; }
    Vector4 GetColumn(int c) const { return {m[0][c], m[1][c], m[2][c], m[3][c]}; }
    Vector4 GetRow(int r) const { return {m[r][0], m[r][1], m[r][2], m[r][3]}; }
    void SetColumn(int c, Vector4 v) { m[0][c] = v.x; m[1][c] = v.y; m[2][c] = v.z; m[3][c] = v.w; }

    Matrix4x4 inverse() const;       // zero for a singular matrix
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;

    // With the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine part only (fast).
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);

// The transform's local-to-world and world-to-local matrices, built through its parents.
Matrix4x4 LocalToWorldMatrix(const Transform& t);
Matrix4x4 WorldToLocalMatrix(const Transform& t);

} // namespace engine
