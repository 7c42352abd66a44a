/*
 * Pushes a body up with four damped springs, one for each ray that hits. Call it before each
 * simulation step, because Bullet clears applied forces after stepping.
 */
#include "support/SpringRayBaseline.h"

#include <btBulletDynamicsCommon.h>

void ApplySpringRays(btDiscreteDynamicsWorld& world, btRigidBody& body) {
    static const btVector3 mounts[4] = {{-0.8f, -0.3f, 1.3f}, {0.8f, -0.3f, 1.3f}, {-0.8f, -0.3f, -1.3f}, {0.8f, -0.3f, -1.3f}};
    const btTransform& t = body.getWorldTransform();
    for (const btVector3& m : mounts) {
        const btVector3 from = t * m;
        const btVector3 to = from - t.getBasis().getColumn(1) * 0.6f;
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        world.rayTest(from, to, ray);
        if (!ray.hasHit()) continue;
        // A hit halfway along the 0.6 ray gives a compression of 0.3 and a push of 18000 at rest;
        // rising at 1 takes 3000 off as damping.
        const float compression = (1.0f - ray.m_closestHitFraction) * 0.6f;
        const btVector3 v = body.getVelocityInLocalPoint(ray.m_hitPointWorld - t.getOrigin());
        body.applyForce(ray.m_hitNormalWorld * (compression * 60000.0f - v.y() * 3000.0f), ray.m_hitPointWorld - t.getOrigin());
    }
}
