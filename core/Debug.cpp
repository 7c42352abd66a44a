#include "core/Debug.h"

#include "engine/Log.h"

std::atomic<bool> Debug::Enable{false};

void Debug::Log(const std::string& message, const engine::Object* context) {
    if (Enable.load(std::memory_order_relaxed)) engine::Logger::Log(message, context);
}

void Debug::LogWarning(const std::string& message, const engine::Object* context) {
    if (Enable.load(std::memory_order_relaxed)) engine::Logger::LogWarning(message, context);
}

void Debug::LogError(const std::string& message, const engine::Object* context) {
    if (Enable.load(std::memory_order_relaxed)) engine::Logger::LogError(message, context);
}

void Debug::LogException(const std::exception& e, const engine::Object* context) {
    if (Enable.load(std::memory_order_relaxed)) engine::Logger::LogException(e.what(), context);
}

void Debug::LogException(const std::string& what, const engine::Object* context) {
    if (Enable.load(std::memory_order_relaxed)) engine::Logger::LogException(what, context);
}
