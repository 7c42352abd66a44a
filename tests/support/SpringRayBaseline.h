#pragma once
// The plain-Bullet baseline the car benchmarks compare with: a box held up by four spring rays.
class btDiscreteDynamicsWorld;
class btRigidBody;

// Casts the body's four wheel rays and pushes it up where they hit.
void ApplySpringRays(btDiscreteDynamicsWorld& world, btRigidBody& body);
