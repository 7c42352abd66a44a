#include "world/Jumper.h"

#include "engine/GameObject.h"
#include "multiplayer/NetworkRigidbody.h"

void Jumper::OnCreate() {
    if (!nbody) nbody = gameObject()->GetComponentInParent<NetworkRigidbody>();
}

void Jumper::JumpOn() {
    jumping = true;
    ++jumpOnCalls;
    if (heatwave) heatwave->SetActive(true);
}

void Jumper::JumpOff() {
    jumping = false;
    if (heatwave) heatwave->SetActive(false);
}
