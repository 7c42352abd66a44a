#pragma once
// Canvas tests: an engine fixture with a screen, a canvas, an event system and helpers to
// add rect objects, tap through the event system and read the screen at a frame's end.
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "support/EngineFixture.h"

namespace engine {
class Canvas;
class CanvasImage;
class EventSystem;
class RectTransform;
class Texture2D;
}

class CanvasFixture : public EngineFixture {
protected:
    void SetUp() override;

    // A screen of width x height with one canvas and an event system (call once; SetUp
    // makes 800 x 600).
    void MakeScreen(int width, int height);
    engine::Canvas* AddCanvas(int sortingOrder = 0);
    // A rect object under parent (the canvas when null): centred, size given, at pos.
    engine::RectTransform* AddRect(const std::string& name, engine::Vector2 size, engine::Vector2 pos = {},
                                   engine::GameObject* parent = nullptr);
    // Stretched over its parent with an inset on every side.
    engine::RectTransform* AddStretched(const std::string& name, float inset, engine::GameObject* parent = nullptr);
    engine::CanvasImage* AddImage(const std::string& name, engine::Vector2 size, engine::Vector2 pos, engine::Color color,
                                  engine::GameObject* parent = nullptr);

    // Scripted left-button press at (x, y) this frame and release the next (or elsewhere).
    void Tap(float x, float y);
    void PressRelease(engine::Vector2 press, engine::Vector2 release);
    void TouchTap(float x, float y, int finger = 0);
    // A frame, then the finished screen as captured at its end.
    std::shared_ptr<engine::Texture2D> Capture();
    static engine::Color32 Pixel(const engine::Texture2D& shot, int x, int y);   // from the bottom-left
    // World corners of a rect: min (bottom-left) and max (top-right).
    static engine::Rect WorldRect(const engine::RectTransform* rect);

    engine::Canvas* canvas = nullptr;
    engine::EventSystem* events = nullptr;
};
