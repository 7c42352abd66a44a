#pragma once
// The game's only logging front. Silent unless Debug::Enable is set.
#include <atomic>
#include <exception>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {
class Object;
struct Color;
struct Vector3;
} // namespace engine

class Debug {
public:
    // Read from worker threads too.
    static std::atomic<bool> Enable;

    static void Log(const std::string& message, const engine::Object* context = nullptr);
    static void LogWarning(const std::string& message, const engine::Object* context = nullptr);
    static void LogError(const std::string& message, const engine::Object* context = nullptr);
    static void LogException(const std::exception& e, const engine::Object* context = nullptr);
    static void LogException(const std::string& what, const engine::Object* context = nullptr);

    // "{0} of {1}" with the arguments' texts; "{{" and "}}" are literal braces.
    template <class... Args>
    static void LogErrorFormat(const std::string& format, const Args&... args) {
        if (!Enable.load(std::memory_order_relaxed)) return;
        LogError(Format(format, {ArgText(args)...}));
    }

    static void DrawLine(const engine::Vector3& from, const engine::Vector3& to, const engine::Color& color,
                         float duration = 0.0f, bool depthTest = true);
    static void DrawRay(const engine::Vector3& origin, const engine::Vector3& direction);   // white
    static void DrawRay(const engine::Vector3& origin, const engine::Vector3& direction, const engine::Color& color,
                        float duration = 0.0f, bool depthTest = true);

    // Would pause the editor; this engine has none, so it does nothing.
    static void Break() {}
    static void Assert(bool) {}
    // The engine's development-build flag, whatever Enable says.
    static bool isDebugBuild();

    static std::string Format(const std::string& format, const std::vector<std::string>& args);

private:
    static std::string ArgText(const std::string& s) { return s; }
    static std::string ArgText(const char* s) { return s ? s : ""; }
    static std::string ArgText(bool b) { return b ? "True" : "False"; }
    static std::string ArgText(float f);
    static std::string ArgText(double d);
    template <class T, class = std::enable_if_t<std::is_integral_v<T>>>
    static std::string ArgText(T v) { return std::to_string(v); }
};
