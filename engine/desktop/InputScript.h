#pragma once
// Timed input for a running game, one event a line:
//   FRAME click X Y            left button at pixel (X, Y) from the top-left, down at FRAME, up the next
//   FRAME key NAME down|up     NAME as KeyCodeName spells it ("Return", "Tab", "RightArrow")
//   FRAME text "..."           typed text; \" and \\ inside the quotes
//   FRAME screenshot FILE      the screen as PNG at the end of FRAME (the rest of the line)
// Blank lines and lines starting with # are skipped; frames never go back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/KeyCode.h"

namespace engine {

struct InputScriptEvent {
    enum class Kind { Click, Key, Text, Screenshot };
    long frame = 0;
    Kind kind = Kind::Click;
    int x = 0, y = 0;          // click
    KeyCode key = KeyCode::None;
    bool down = false;         // key
    std::string text;          // text typed, or the screenshot's file
    int line = 0;
};

struct InputScript {
    std::vector<InputScriptEvent> events;
    long lastFrame() const { return events.empty() ? -1 : events.back().frame; }
};

// Reads a script for a screen of width x height; false with "line N: what is wrong" on the
// first bad line.
bool ParseInputScript(const std::string& text, InputScript& out, std::string& error, int width = 1280,
                      int height = 720);

// Plays a script into Input as the desktop backend feeds it.
class InputScriptPlayer {
public:
    // Frames run after the last event before the script is done.
    static constexpr long kTailFrames = 5;

    explicit InputScriptPlayer(InputScript script);
    // Before the frame's step: this frame's events, and the releases of the last frame's clicks.
    void BeforeFrame(long frame);
    // After the frame is drawn: its screenshots; false when one could not be written.
    bool AfterFrame(long frame);
    bool Done(long frame) const { return frame > script_.lastFrame() + kTailFrames; }
    // Whether a screenshot is taken at the end of that frame (not yet taken).
    bool ShootsAt(long frame) const;

private:
    InputScript script_;
    std::size_t next_ = 0;
    std::size_t nextShot_ = 0;
    long releaseAt_ = -1;
};

} // namespace engine
