#pragma once
// Gives the toolkit label the game's Arabic shaping, Hindi digit fix and TrueType layout.
void InstallLabelTransforms();
