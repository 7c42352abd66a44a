#pragma once
// 4x4 float matrix, column vectors (p' = M * p), fields mRowCol stored column by column.
#include "engine/Quaternion.h"
#include "engine/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    constexpr Matrix4x4() = default;
    Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3);

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();

    // Column-major index 0..15; out of range reads 0 and writes a scratch value.
    float& operator[](int index);
    float operator[](int index) const;
    float& operator()(int row, int column) { return (*this)[row + column * 4]; }
    float operator()(int row, int column) const { return (*this)[row + column * 4]; }

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);
    Vector3 GetPosition() const { return {m03, m13, m23}; }

    Vector3 MultiplyPoint(Vector3 point) const;      // full projective transform
    Vector3 MultiplyPoint3x4(Vector3 point) const;   // affine transform
    Vector3 MultiplyVector(Vector3 vector) const;    // rotation and scale only

    Matrix4x4 transpose() const;
    Matrix4x4 inverse() const;   // zero when singular
    float determinant() const;
    bool isIdentity() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) { *this = TRS(position, rotation, scale); }

    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 vector);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 vector);
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    // Projection to clip space with z in -1..1 (the camera looks down -z).
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Placed at from with its z axis towards to.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, Vector4 v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);   // exact, element by element
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

} // namespace engine
