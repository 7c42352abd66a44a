/*
 * Builds, combines, inverts and applies 4x4 float matrices. Cells are named row first, but indices
 * run down the columns, so cell (row, col) has index row + col * 4; the generic loops here depend
 * on that. Vectors are columns on the right, which puts translation in the last column and makes a
 * * b apply b first. TRS and LookAt build on Rotate, while inverse and determinant share one
 * cofactor routine.
 */
#include "engine/Matrix4x4.h"

namespace engine {

// Each argument fills one column, so c3 carries the translation of an affine matrix.
Matrix4x4::Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
    : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w),
      m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w),
      m02(c2.x), m12(c2.y), m22(c2.z), m32(c2.w),
      m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 m;
    // Writes only the diagonal and relies on a new Matrix4x4 starting with zeros, as Scale, Rotate
    // and Perspective also do.
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

namespace {
// The cells in index order (column by column), so an index is one load away.
constexpr float Matrix4x4::*kCells[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};
} // namespace

float& Matrix4x4::operator[](int index) {
    // The cast turns a negative index into a huge one, so a single comparison covers both ends.
    // Index 13 is row 1 of column 3, m13.
    if (static_cast<unsigned>(index) < 16u) return this->*kCells[index];
    // An index out of range gets a throwaway cell: it reads as 0, and a write to it never reaches
    // the matrix. It is per thread to avoid races and is zeroed on each such access, so an earlier
    // write does not show up later.
    static thread_local float scratch = 0.0f;
    scratch = 0.0f;
    return scratch;
}

// Borrows the mutable version for its range handling; it only reads and returns a copy of the
// value.
float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

Vector4 Matrix4x4::GetColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
Vector4 Matrix4x4::GetRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }

void Matrix4x4::SetColumn(int i, Vector4 c) {
    (*this)(0, i) = c.x;
    (*this)(1, i) = c.y;
    (*this)(2, i) = c.z;
    (*this)(3, i) = c.w;
}

void Matrix4x4::SetRow(int i, Vector4 r) {
    (*this)(i, 0) = r.x;
    (*this)(i, 1) = r.y;
    (*this)(i, 2) = r.z;
    (*this)(i, 3) = r.w;
}

// Treats p as having w = 1 and divides by the resulting w, as projections need. For an affine
// matrix that w is 1, and MultiplyPoint3x4 gives the same result without the division.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 r(m00 * p.x + m01 * p.y + m02 * p.z + m03,
              m10 * p.x + m11 * p.y + m12 * p.z + m13,
              m20 * p.x + m21 * p.y + m22 * p.z + m23);
    const float w = 1.0f / (m30 * p.x + m31 * p.y + m32 * p.z + m33);
    return r * w;
}

// Ignores the bottom row, so it suits affine matrices but not projections.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03,
            m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaves out the last column, so directions are turned and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z,
            m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
    }
    return t;
}

namespace {

// Cofactor expansion; also gives the determinant.
bool Invert(const Matrix4x4& src, Matrix4x4& out, float& det) {
    float m[16], inv[16];
    // Works on a flat local copy in index order, which the formulas below assume.
    for (int i = 0; i < 16; ++i) m[i] = src[i];
    // inv collects the signed cofactors already transposed, so dividing by the determinant is all
    // that remains to get the inverse.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first column, m[0] to m[3], reusing the four cofactors that belong to it.
    det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // det is set before this exit, which determinant relies on; out is left untouched.
    if (det == 0.0f || !std::isfinite(det)) return false;
    const float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] * invDet;
    return true;
}

} // namespace

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 out;
    float det = 0.0f;
    // A matrix that cannot be inverted gives the zero matrix, which callers can test for.
    if (!Invert(*this, out, det)) return zero();
    return out;
}

float Matrix4x4::determinant() const {
    Matrix4x4 out;
    float det = 0.0f;
    // The return value is not needed: for a singular matrix det already holds 0.
    Invert(*this, out, det);
    return det;
}

// Compares exactly, so a product that is the identity only up to rounding gives false.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

// The third and second columns are where the matrix sends the z and y axes, which serve as forward
// and up.
Quaternion Matrix4x4::rotation() const {
    const Vector3 forward(m02, m12, m22);
    const Vector3 up(m01, m11, m21);
    return Quaternion::LookRotation(forward, up);
}

// Measures the length of each axis column. Lengths carry no sign, so a scale of -2 is reported as
// 2.
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(), Vector3(m02, m12, m22).magnitude()};
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 m = Rotate(q);
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right. A
    // point is therefore scaled first, then rotated, and moved last by the translation column.
    m.m00 *= s.x; m.m10 *= s.x; m.m20 *= s.x;
    m.m01 *= s.y; m.m11 *= s.y; m.m21 *= s.y;
    m.m02 *= s.z; m.m12 *= s.z; m.m22 *= s.z;
    m.m03 = t.x; m.m13 = t.y; m.m23 = t.z;
    return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 m = identity();
    m.m03 = v.x;
    m.m13 = v.y;
    m.m23 = v.z;
    return m;
}

// Expects a unit quaternion; another length would bring in scaling. A quarter turn about z has z =
// w = 0.7071, so zz and wz are both 1: m00 is 0, m10 is 1 and m01 is -1, which sends the x axis to
// y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz); m.m01 = xy - wz;          m.m02 = xz + wy;
    m.m10 = xy + wz;          m.m11 = 1.0f - (xx + zz); m.m12 = yz - wx;
    m.m20 = xz - wy;          m.m21 = yz + wx;          m.m22 = 1.0f - (xx + yy);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 m;
    m.m00 = v.x;
    m.m11 = v.y;
    m.m22 = v.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // fov is the full vertical angle in degrees, halved here: 90 gives 1 / tan(45°) = 1.
    const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    const float deltaZ = zNear - zFar;
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    // With the next cell, this maps depth to -1 at zNear and +1 at zFar after the division by w,
    // for a view along negative z.
    m.m22 = (zFar + zNear) / deltaZ;
    m.m23 = 2.0f * zNear * zFar / deltaZ;
    // Copies -z into w, so dividing by w makes distant things smaller. m33 stays 0.
    m.m32 = -1.0f;
    return m;
}

// Maps the box to -1..1 on each axis without perspective, so opposite bounds must differ. With
// left 0 and right 10, m00 is 0.2 and m03 is -1, so x = 10 lands on 1. The minus in m22 again
// makes the view look along negative z.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

// Gives the pose of an object standing at from and facing to, in world space; a view matrix would
// be its inverse.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    float x[16], y[16], r[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = a[i];
        y[i] = b[i];
    }
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Row of a times column of b; the factors step by 4 through a and by 1 through b
            // because both are stored by column.
            r[row + col * 4] = x[row] * y[col * 4] + x[row + 4] * y[col * 4 + 1] + x[row + 8] * y[col * 4 + 2] +
                               x[row + 12] * y[col * 4 + 3];
        }
    }
    Matrix4x4 out;
    for (int i = 0; i < 16; ++i) out[i] = r[i];
    return out;
}

// Uses the full w: 1 lets the translation act, 0 cancels it. There is no division by w, unlike
// MultiplyPoint.
Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i) {
        // Exact comparison: 0 equals -0, and a matrix containing NaN does not even equal itself.
        if (a[i] != b[i]) return false;
    }
    return true;
}

} // namespace engine
