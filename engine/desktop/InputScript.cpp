/*
 * Parses a line-based script into events ordered by frame, then replays them into Input. Parsing
 * stops at the first bad line and leaves the event list empty. The player walks that one list with
 * two separate cursors: one feeds input before a frame, the other writes screenshots after it.
 * Both only move forward, so frames must be passed in rising order.
 */
#include "engine/desktop/InputScript.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/render/ScreenCapture.h"

namespace engine {
namespace {

// The casts matter because isspace is undefined for negative values, which a plain char can hold
// for bytes above 127.
std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// The next word of rest (rest keeps what follows it); "" at the end.
std::string Word(std::string& rest) {
    rest = Trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    std::string w = rest.substr(0, end);
    rest = rest.substr(end);
    return w;
}

// The whole word must be a number: from_chars stops at the first foreign character, so "12x" fails
// the pointer check, and a value too large for long fails the error check.
bool Number(const std::string& s, long& value) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A quoted text with \" and \\ escapes, nothing after it.
bool Quoted(const std::string& s, std::string& out, std::string& why) {
    if (s.size() < 2 || s.front() != '"') {
        why = "text needs a quoted string";
        return false;
    }
    out.clear();
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            // A backslash at the very end is caught by the first test, before s[i + 1] is read.
            if (i + 1 >= s.size() || (s[i + 1] != '"' && s[i + 1] != '\\')) {
                why = "unknown escape in text (only \\\" and \\\\)";
                return false;
            }
            // Steps over the escaped character as well, so an escaped quote does not end the text.
            out += s[++i];
        } else if (c == '"') {
            if (i + 1 != s.size()) {
                why = "unexpected characters after the closing quote";
                return false;
            }
            return true;
        } else {
            out += c;
        }
    }
    why = "text without a closing quote";
    return false;
}

// On false, why holds the reason and e may be partly filled; the caller drops it.
bool ParseLine(const std::string& line, InputScriptEvent& e, int width, int height, std::string& why) {
    std::string rest = line;
    const std::string frame = Word(rest);
    if (!Number(frame, e.frame) || e.frame < 0) {
        why = "\"" + frame + "\" is not a frame number";
        return false;
    }
    const std::string verb = Word(rest);
    if (verb == "click") {
        long x = 0, y = 0;
        // Declarators are evaluated left to right, so sx takes the first word and sy the one after
        // it.
        const std::string sx = Word(rest), sy = Word(rest);
        if (!Number(sx, x) || !Number(sy, y) || !Trim(rest).empty()) {
            why = "click takes two whole numbers X Y";
            return false;
        }
        // Checked while still long, so the casts to int below cannot lose anything. In a 1280 x
        // 720 frame the last accepted pixel is 1279 719.
        if (x < 0 || y < 0 || x >= width || y >= height) {
            why = "click " + sx + " " + sy + " is outside the " + std::to_string(width) + " x " + std::to_string(height) + " frame";
            return false;
        }
        e.kind = InputScriptEvent::Kind::Click;
        e.x = static_cast<int>(x);
        e.y = static_cast<int>(y);
        return true;
    }
    if (verb == "key") {
        const std::string name = Word(rest), state = Word(rest);
        if (!KeyCodeFromName(name, e.key) || e.key == KeyCode::None) {
            why = "unknown key \"" + name + "\"";
            return false;
        }
        if ((state != "down" && state != "up") || !Trim(rest).empty()) {
            why = "key takes NAME down or NAME up";
            return false;
        }
        e.kind = InputScriptEvent::Kind::Key;
        e.down = state == "down";
        return true;
    }
    if (verb == "text") {
        e.kind = InputScriptEvent::Kind::Text;
        return Quoted(Trim(rest), e.text, why);
    }
    if (verb == "screenshot") {
        e.kind = InputScriptEvent::Kind::Screenshot;
        // Taking the rest of the line lets a file name contain spaces.
        e.text = Trim(rest);
        if (e.text.empty()) why = "screenshot needs a file";
        return !e.text.empty();
    }
    why = verb.empty() ? "an event is missing after the frame" : "unknown event \"" + verb + "\"";
    return false;
}

} // namespace

bool ParseInputScript(const std::string& text, InputScript& out, std::string& error, int width, int height) {
    out.events.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the text.
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        InputScriptEvent e;
        e.line = number;
        std::string why;
        if (!ParseLine(line, e, width, height, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            out.events.clear();
            return false;
        }
        // Equal frames are allowed and keep their script order. The player's loops stop at the
        // first later event, so an event out of order would be held back.
        if (!out.events.empty() && e.frame < out.events.back().frame) {
            error = "line " + std::to_string(number) + ": frame " + std::to_string(e.frame) + " comes before frame " +
                    std::to_string(out.events.back().frame);
            out.events.clear();
            return false;
        }
        out.events.push_back(std::move(e));
    }
    return true;
}

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

void InputScriptPlayer::BeforeFrame(long frame) {
    // Comes before this frame's events so that an old click is let go before a new one presses. A
    // click at frame 10 sets releaseAt_ to 11, and the button goes up in BeforeFrame(11).
    if (releaseAt_ >= 0 && frame >= releaseAt_) {
        Input::SetMouseButton(0, false);
        releaseAt_ = -1;
    }
    const auto& events = script_.events;
    // Uses <= rather than ==, so events of frames the caller skipped are still fed.
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const InputScriptEvent& e = events[next_];
        switch (e.kind) {
            // On a screen 720 pixels high, y 0 becomes row 719 and y 719 becomes row 0.
            case InputScriptEvent::Kind::Click:
                // Rows count from the bottom of the screen, as the desktop backend feeds them.
                Input::SetMousePosition(static_cast<float>(e.x), static_cast<float>(Screen::height() - 1 - e.y));
                Input::SetMouseButton(0, true);
                releaseAt_ = e.frame + 1;
                break;
            case InputScriptEvent::Kind::Key:
                Input::SetKey(e.key, e.down);
                break;
            case InputScriptEvent::Kind::Text:
                Input::AddInputString(e.text);
                break;
            // Left to AfterFrame, since the frame has not been drawn yet.
            case InputScriptEvent::Kind::Screenshot:
                break;
        }
    }
}

bool InputScriptPlayer::ShootsAt(long frame) const {
    const auto& events = script_.events;
    // Starts at AfterFrame's cursor without moving it, so the answer for a frame turns false once
    // AfterFrame has handled it.
    for (std::size_t i = nextShot_; i < events.size() && events[i].frame <= frame; ++i)
        if (events[i].frame == frame && events[i].kind == InputScriptEvent::Kind::Screenshot) return true;
    return false;
}

bool InputScriptPlayer::AfterFrame(long frame) {
    bool ok = true;
    const auto& events = script_.events;
    for (; nextShot_ < events.size() && events[nextShot_].frame <= frame; ++nextShot_) {
        const InputScriptEvent& e = events[nextShot_];
        // A failed write is remembered but does not stop the loop, so later screenshots are still
        // tried.
        if (e.kind == InputScriptEvent::Kind::Screenshot && !ScreenCapture::WriteScreenPng(e.text)) ok = false;
    }
    return ok;
}

} // namespace engine
