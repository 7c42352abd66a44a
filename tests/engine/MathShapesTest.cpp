/*
 * Fixes the conventions of the matrix, rectangle, bounds, ray and plane types by comparing them
 * with hand-worked values or with a second way to compute the same result. The tests are
 * independent of each other and share only the ExpectNear helper. Edge rules differ between the
 * types: a Rect excludes its upper edges and does not overlap a neighbour it merely touches, while
 * Bounds includes its faces and counts touching as intersecting.
 */
#include <gtest/gtest.h>

#include "engine/Bounds.h"
#include "engine/Matrix4x4.h"
#include "engine/Plane.h"
#include "engine/Rect.h"

using engine::Bounds;
using engine::Matrix4x4;
using engine::Plane;
using engine::Quaternion;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(MathShapesTest, MatrixTrsInverseAndProjection) {
    const Quaternion q = Quaternion::Euler(20.0f, 110.0f, -35.0f);
    const Vector3 t(1.0f, -2.0f, 3.5f), s(2.0f, 0.5f, 3.0f);
    const Matrix4x4 m = Matrix4x4::TRS(t, q, s);
    const Vector3 p(0.3f, 4.0f, -1.0f);
    // TRS scales first, then rotates, then translates. MultiplyVector below leaves out the
    // translation.
    ExpectNear(m.MultiplyPoint3x4(p), q * Vector3::Scale(s, p) + t);
    ExpectNear(m.MultiplyPoint(p), m.MultiplyPoint3x4(p));
    ExpectNear(m.MultiplyVector(p), q * Vector3::Scale(s, p));
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    ExpectNear(m.lossyScale(), s);
    ExpectNear(m.GetPosition(), t);
    // A quaternion and its negative describe the same rotation, so the dot product may come out as
    // 1 or -1.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(m.rotation(), q)), 1.0f, 1e-4f);
    // Rotation and translation do not change the determinant, so it is the product of the scales:
    // 2 * 0.5 * 3 = 3.
    EXPECT_NEAR(m.determinant(), 3.0f, 1e-4f);

    const Matrix4x4 product = m * m.inverse();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    }
    // A zero scale on one axis cannot be undone; the inverse is then the zero matrix instead of
    // infinities.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1.0f, 0.0f, 1.0f)).inverse(), Matrix4x4::zero());
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    EXPECT_EQ(m.transpose().GetRow(2), m.GetColumn(2));
    const Matrix4x4 composed = Matrix4x4::Translate(t) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(s);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed[i], m[i], 1e-5f);

    // Points on the near and far planes (camera looks down -z) land on z = -1 and z = 1.
    const Matrix4x4 proj = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f);
    EXPECT_NEAR(proj.MultiplyPoint(Vector3(0.0f, 0.0f, -0.3f)).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint(Vector3(0.0f, 0.0f, -1000.0f)).z, 1.0f, 1e-4f);
    const Matrix4x4 ortho = Matrix4x4::Ortho(-2.0f, 2.0f, -1.0f, 1.0f, 0.0f, 10.0f);
    ExpectNear(ortho.MultiplyPoint(Vector3(2.0f, -1.0f, -10.0f)), Vector3(1.0f, -1.0f, 1.0f));
    const Vector4 clip = proj * Vector4(0.0f, 0.0f, -0.3f, 1.0f);
    // The projection puts the negated z into w, here 0.3, and MultiplyPoint divides by it to reach
    // the -1 to 1 range checked above.
    EXPECT_NEAR(clip.w, 0.3f, 1e-6f);

    const Matrix4x4 look = Matrix4x4::LookAt(Vector3::zero(), Vector3(5.0f, 0.0f, 0.0f), Vector3::up());
    // The result turns local forward towards the target, here +x, as needed to orient an object.
    ExpectNear(look.MultiplyVector(Vector3::forward()), Vector3::right());
}

TEST(MathShapesTest, RectEdges) {
    // The arguments are x, y, width and height, so the rectangle spans 1 to 4 and 2 to 6. Points
    // on the lower edges are inside, points on the upper ones are not.
    const Rect r(1.0f, 2.0f, 3.0f, 4.0f);
    struct Case { Vector2 p; bool inside; };
    const Case cases[] = {{{1.0f, 2.0f}, true},  {{3.99f, 5.99f}, true}, {{4.0f, 3.0f}, false},
                          {{2.0f, 6.0f}, false}, {{0.99f, 3.0f}, false}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(Rect::MinMaxRect(1.0f, 2.0f, 4.0f, 6.0f), r);
    EXPECT_EQ(r.center(), Vector2(2.5f, 4.0f));
    EXPECT_TRUE(r.Overlaps(Rect(3.5f, 5.5f, 1.0f, 1.0f)));
    EXPECT_FALSE(r.Overlaps(Rect(4.0f, 2.0f, 1.0f, 1.0f)));   // touching edges do not overlap

    // Negative sizes describe the same area from the opposite corner. It counts only when the
    // extra flag allows inverted rectangles.
    const Rect inverted(4.0f, 6.0f, -3.0f, -4.0f);
    EXPECT_FALSE(inverted.Contains(Vector2(2.0f, 3.0f)));
    EXPECT_TRUE(inverted.Contains(Vector2(2.0f, 3.0f), true));
    EXPECT_TRUE(inverted.Overlaps(Rect(2.0f, 3.0f, 1.0f, 1.0f), true));

    Rect edited = r;
    edited.SetXMin(0.0f);
    // Moving the left edge keeps the right one in place, so the width grows from 3 to 4.
    EXPECT_EQ(edited.xMax(), 4.0f);
    EXPECT_EQ(Rect::PointToNormalized(r, Vector2(2.5f, 4.0f)), Vector2(0.5f, 0.5f));
}

TEST(MathShapesTest, BoundsRaysAndPlanes) {
    // The second argument is the full size, so the box reaches from -1 to 1 on each axis.
    Bounds b(Vector3::zero(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(b.Contains(Vector3(1.0f, -1.0f, 0.5f)));   // faces count as inside
    EXPECT_FALSE(b.Contains(Vector3(1.01f, 0.0f, 0.0f)));
    b.Encapsulate(Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(b.min(), Vector3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(b.max(), Vector3(3.0f, 1.0f, 1.0f));
    EXPECT_EQ(b.center, Vector3(1.0f, 0.0f, 0.0f));
    // The nearest point of the box is (3, 1, 0), so the result is 2 * 2 + 2 * 2 = 8.
    EXPECT_FLOAT_EQ(b.SqrDistance(Vector3(5.0f, 3.0f, 0.0f)), 8.0f);
    EXPECT_EQ(b.ClosestPoint(Vector3(0.0f, 0.5f, 0.0f)), Vector3(0.0f, 0.5f, 0.0f));
    // This box starts at x = 3, exactly where `b` ends. The next one starts at 3.1 and misses.
    EXPECT_TRUE(b.Intersects(Bounds(Vector3(4.0f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f))));
    EXPECT_FALSE(b.Intersects(Bounds(Vector3(4.1f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f))));

    struct RayCase { Ray ray; bool hit; float distance; };
    // The first direction has length 2, but the distance is still 4, from -5 to the face at -1,
    // because Ray normalizes its direction.
    const RayCase rays[] = {
        {Ray(Vector3(-5.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f)), true, 4.0f},
        {Ray(Vector3(-5.0f, 0.0f, 0.0f), Vector3::left()), false, 0.0f},
        {Ray(Vector3(-5.0f, 2.0f, 0.0f), Vector3::right()), false, 0.0f},
        {Ray(Vector3(1.0f, 0.0f, 0.0f), Vector3::up()), true, 0.0f},   // from inside
    };
    for (const RayCase& c : rays) {
        // Starts at a value no row expects, so a miss has to write 0 and cannot pass by leaving it
        // untouched.
        float d = -1.0f;
        EXPECT_EQ(b.IntersectRay(c.ray, d), c.hit);
        EXPECT_FLOAT_EQ(d, c.distance);
    }

    const Ray ray(Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -3.0f, 0.0f));
    EXPECT_EQ(ray.direction, Vector3::down());
    EXPECT_EQ(ray.GetPoint(2.0f), Vector3(0.0f, 3.0f, 0.0f));

    // The normal is normalized from length 4 and the plane lies at y = 1, so the ray from y = 5
    // travels 4 units to reach it.
    const Plane ground(Vector3::up() * 4.0f, Vector3(0.0f, 1.0f, 0.0f));
    float enter = 0.0f;
    EXPECT_TRUE(ground.Raycast(ray, enter));
    EXPECT_FLOAT_EQ(enter, 4.0f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3::right()), enter));
    EXPECT_EQ(enter, 0.0f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0.0f, 5.0f, 0.0f), Vector3::up()), enter));
    // Both misses return false, but `enter` tells them apart: 0 for a parallel ray, a negative
    // distance when the plane lies behind the origin.
    EXPECT_LT(enter, 0.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0.0f, 2.0f, 0.0f)));
    // The distance is signed: y = -1 is 2 units below the plane, on the side away from the normal.
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint(Vector3(3.0f, -1.0f, 0.0f)), -2.0f);
    EXPECT_EQ(ground.ClosestPointOnPlane(Vector3(3.0f, 7.0f, 2.0f)), Vector3(3.0f, 1.0f, 2.0f));
    // Clockwise when seen from above gives an upward normal (left-handed).
    const Plane byPoints(Vector3::zero(), Vector3::forward(), Vector3::right());
    EXPECT_EQ(byPoints.normal, Vector3::up());
}
