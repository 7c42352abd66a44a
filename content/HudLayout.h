#pragma once
// Where the race HUD's pieces sit and how they look, for the builders and for tests that
// read pixels. The HUD is laid out on a 640 x 360 screen (one unit a pixel there, scaled
// with the screen height); boxes are centre and size in pixels from the bottom-left.
// A car's dial has a corner camera of its own; its parts are in units of a dial 90 high.
#include "engine/Color.h"

namespace content {

// The HUD's widgets, the cars' dials and the dialogs each have a layer of their own, apart
// from the screens' "UI" layer: the HUD, dial and dialog cameras draw only theirs, the world
// cameras none of the four.
constexpr int kLayerUi = 5;
constexpr int kLayerDial = 16;
constexpr int kLayerHud = 17;
constexpr int kLayerDialog = 21;   // dialogs, drawn by a camera of their own above every screen
constexpr int kLayerDecalLabel = 23;   // label decals' text, seen only by the label renderer
constexpr int kWorldCullingMask =
    ~((1 << kLayerUi) | (1 << kLayerDial) | (1 << kLayerHud) | (1 << kLayerDialog) | (1 << kLayerDecalLabel));

struct HudBox {
    int x, y, w, h;
};

struct HudLayout {
    static constexpr int kWidth = 640, kHeight = 360;
    // The team boards of the top-left corner: the box is the header's; a row of each board's
    // players below it.
    static constexpr HudBox kRedBoard{73, 343, 130, 18};
    static constexpr HudBox kBlueBoard{73, 275, 130, 18};
    static constexpr int kBoardHeaderH = 18, kBoardRowH = 15, kBoardRows = 3;
    // The icon buttons of the top-right corner.
    static constexpr HudBox kCameraButton{612, 336, 36, 28};
    static constexpr HudBox kPauseButton{612, 300, 36, 28};
    static constexpr HudBox kRadioButton{572, 300, 36, 28};
    // "Skip intro", bottom centre: clear of the dial's corner.
    static constexpr HudBox kSkipIntro{320, 30, 140, 32};
    // The clock's text, centred.
    static constexpr int kClockX = 320, kClockY = 334, kClockFontSize = 28;
    // The nitro bar of the control set: segments left to right.
    static constexpr int kNosSegments = 10;
    static constexpr int kNosBarX = 470, kNosBarY = 120, kNosSegmentW = 8, kNosSegmentH = 14, kNosSegmentPitch = 11;
    // The score card's panel covers the screen.
    static constexpr int kCardPanelDepth = 40;
};

struct HudColours {
    static constexpr engine::Color kCardPanel{0.12f, 0.12f, 0.16f, 1.0f};
    static constexpr engine::Color kCardRow{0.22f, 0.23f, 0.3f, 1.0f};
    static constexpr engine::Color kCardRowMine{0.2f, 0.42f, 0.45f, 1.0f};
    static constexpr engine::Color kRedTeam{0.7f, 0.16f, 0.14f, 1.0f};
    static constexpr engine::Color kBlueTeam{0.14f, 0.3f, 0.75f, 1.0f};
    static constexpr engine::Color kDialFace{0.06f, 0.06f, 0.08f, 1.0f};
    static constexpr engine::Color kSpeedNeedle{1.0f, 0.25f, 0.05f, 1.0f};
    static constexpr engine::Color kRpmNeedle{0.15f, 0.75f, 1.0f, 1.0f};
};

struct DialLayout {
    static constexpr float kHeight = 90.0f;   // the dial camera's view, in dial units
    static constexpr float kFaceW = 150.0f, kFaceH = 84.0f;
    // Needles turn about these points; their length and width.
    static constexpr float kSpeedNeedleX = -38.0f, kRpmNeedleX = 38.0f, kNeedleY = -14.0f;
    static constexpr float kNeedleLength = 34.0f, kNeedleWidth = 3.0f;
    // The speed needle's sweep: 0 to kMaxSpeed km/h over kMinAngle to kMaxAngle degrees.
    static constexpr int kMaxSpeed = 240;
    static constexpr float kMinAngle = 0.0f, kMaxAngle = 180.0f;
    // The rpm bars along the bottom and the digit counters along the top.
    static constexpr float kBarY = -36.0f, kSegmentW = 2.5f, kSegmentH = 6.0f, kSegmentPitch = 3.5f;
    static constexpr float kCounterY = 28.0f, kDigitW = 8.0f, kDigitH = 13.0f, kDigitPitch = 9.0f;
};

} // namespace content
