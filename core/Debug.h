#pragma once
// The game's only logging front. Silent unless Debug::Enable is set.
#include <atomic>
#include <exception>
#include <string>

namespace engine { class Object; }

class Debug {
public:
    // Read from worker threads too.
    static std::atomic<bool> Enable;

    static void Log(const std::string& message, const engine::Object* context = nullptr);
    static void LogWarning(const std::string& message, const engine::Object* context = nullptr);
    static void LogError(const std::string& message, const engine::Object* context = nullptr);
    static void LogException(const std::exception& e, const engine::Object* context = nullptr);
    static void LogException(const std::string& what, const engine::Object* context = nullptr);
    static void Assert(bool) {}
};
