#include "ai/AICar.h"

void AICar::Run() { ++runCount; }

void AICar::OnBallHit() { ++ballHitCount; }
