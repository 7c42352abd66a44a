#pragma once
// The segment of a control-point array that a track fraction falls in, and the summed
// chords between two fractions, shared by the three splines.
#include <cstddef>

struct SplineSegment {
    int k = 0;        // first of the four control points
    float u = 0.0f;   // position inside the segment (outside [0, 1] only at open ends)

    // L control points (at least 4).
    static SplineSegment At(std::size_t L, bool closedPath, float t);
};

// Sum of `subdivisions` chords from t1 to t2; `chord(a, b)` measures one. Stops (and logs
// once) when the running parameter no longer grows.
template <class Chord>
float SumChords(float t1, float t2, int subdivisions, Chord chord);

void LogSplineStepTooSmall();

template <class Chord>
float SumChords(float t1, float t2, int subdivisions, Chord chord) {
    if (subdivisions <= 0) return chord(t1, t2);
    if (!(t1 < t2)) return 0.0f;
    const float step = (t2 - t1) / static_cast<float>(subdivisions);
    float total = 0.0f;
    for (float t = t1; t < t2;) {
        const float next = t + step;
        total += chord(t, next);
        if (!(next > t)) {
            LogSplineStepTooSmall();
            break;
        }
        t = next;
    }
    return total;
}
