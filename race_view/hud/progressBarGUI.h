#pragma once
// A segmented HUD bar (the nitro tank among others): its children's sprites coloured from the
// filled palette up to the progress, from the empty palette after it.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"

class progressBarGUI : public engine::Behaviour {
public:
    int progress = 100;            // percent filled, kept within 0..100
    int lastprogress = -1;
    std::vector<engine::Color> colors{engine::Color::white()};   // filled segments
    std::vector<engine::Color> dcolors;                          // empty segments
    bool smoothColoring = true;
    bool lastsc = true;

    // Colour of segment i of n from a palette (white when the palette is empty).
    static engine::Color PaletteColor(const std::vector<engine::Color>& palette, int i, int n, bool smooth);
    // Recolours the segments when the progress or the smoothing changed.
    void Redraw();

protected:
    void OnFrame() override { Redraw(); }
};
