/*
 * Passes log and drawing calls on to the engine while one atomic switch, off at start, is on. The
 * build test, ArgText and Format ignore the switch. A caller's message string is built before the
 * switch is tested, so its cost is paid even when nothing is logged.
 */
#include "core/Debug.h"

#include "engine/Application.h"
#include "engine/DebugDraw.h"
#include "engine/Log.h"
#include "engine/NumberText.h"

std::atomic<bool> Debug::Enable{false};

namespace {
// Relaxed order is enough because the flag guards no other data; another thread may notice a
// change slightly later.
bool On() { return Debug::Enable.load(std::memory_order_relaxed); }
} // namespace

void Debug::Log(const std::string& message, const engine::Object* context) {
    if (On()) engine::Logger::Log(message, context);
}

void Debug::LogWarning(const std::string& message, const engine::Object* context) {
    if (On()) engine::Logger::LogWarning(message, context);
}

void Debug::LogError(const std::string& message, const engine::Object* context) {
    if (On()) engine::Logger::LogError(message, context);
}

void Debug::LogException(const std::exception& e, const engine::Object* context) {
    if (On()) engine::Logger::LogException(e.what(), context);
}

void Debug::LogException(const std::string& what, const engine::Object* context) {
    if (On()) engine::Logger::LogException(what, context);
}

void Debug::DrawLine(const engine::Vector3& from, const engine::Vector3& to, const engine::Color& color,
                     float duration, bool depthTest) {
    if (On()) engine::DebugDraw::Line(from, to, color, duration, depthTest);
}

void Debug::DrawRay(const engine::Vector3& origin, const engine::Vector3& direction) {
    DrawRay(origin, direction, engine::Color::white());
}

void Debug::DrawRay(const engine::Vector3& origin, const engine::Vector3& direction, const engine::Color& color,
                    float duration, bool depthTest) {
    // The direction is used with its length, as an offset: origin (1, 0, 0) with direction (0, 2,
    // 0) draws to (1, 2, 0).
    if (On()) engine::DebugDraw::Line(origin, origin + direction, color, duration, depthTest);
}

bool Debug::isDebugBuild() { return engine::Application::isDevelopmentBuild(); }

std::string Debug::ArgText(float f) { return engine::NumberText::Format(f); }

std::string Debug::ArgText(double d) { return engine::NumberText::Format(d); }

std::string Debug::Format(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and takes
        // no argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = format.find('}', i);
            // Requires at least one character between the braces; "{}" is copied as it stands.
            if (close != std::string::npos && close > i + 1) {
                const std::string inner = format.substr(i + 1, close - i - 1);
                // The limit of six digits keeps stoul within range. Anything but digits, as in
                // "{0:F2}", stays as literal text.
                if (inner.size() <= 6 && inner.find_first_not_of("0123456789") == std::string::npos) {
                    const std::size_t index = std::stoul(inner);
                    // An index without an argument leaves its placeholder in place: "{0} of {1}"
                    // with the single argument "a" gives "a of {1}".
                    if (index < args.size()) {
                        out += args[index];
                        // The loop's own increment then steps past the closing brace. Inserted
                        // text is not scanned again, so braces inside an argument stay as they
                        // are.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}
