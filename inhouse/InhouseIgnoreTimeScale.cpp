/*
 * Measures steps on the real clock from the last activation or update, rounding each and keeping
 * the rounding error in mActual.
 */
#include "inhouse/InhouseIgnoreTimeScale.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace QVStandardExt {

void IgnoreTimeScale::OnActivated() {
    mTimeStarted = true;
    mTimeDelta = 0.0f;
    mTimeStart = engine::Time::realtimeSinceStartup();
}

float IgnoreTimeScale::UpdateRealTimeDelta() {
    mRt = engine::Time::realtimeSinceStartup();
    if (!mTimeStarted) {
        mTimeStarted = true;
        mTimeStart = mRt;
        mTimeDelta = 0.0f;
        return mTimeDelta;
    }
    mActual += std::max(mRt - mTimeStart, 0.0f);
    mTimeDelta = std::nearbyint(mActual * 1000.0f) * 0.001f;   // ties to even
    // Subtracting before the cap means a 2.5 s gap returns 1 s and carries nothing over.
    mActual -= mTimeDelta;
    mTimeDelta = std::min(mTimeDelta, 1.0f);
    mTimeStart = mRt;
    return mTimeDelta;
}

} // namespace QVStandardExt
