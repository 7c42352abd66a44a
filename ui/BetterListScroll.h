#pragma once
// The row stepping of the virtualised lists: the container's y moves by a drag, every whole
// row crossed moves the first-row index by one, and both are held at the list's ends.

// First-row index and the container's y after a step.
struct BetterListStep {
    int index = 0;
    float y = 0.0f;
};

// y is the container's new y before stepping (its old y plus the scaled drag).
BetterListStep BetterListScroll(int index, float y, int count, int rowsCount, float cellHeight);
