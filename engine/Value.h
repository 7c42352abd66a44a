/*
 * Holds one copyable value in a std::any and gives it back by exact type or, between arithmetic
 * types, by conversion. C strings become std::string on the way in, so they must be read back as
 * std::string.
 */
#pragma once
// The argument of a named message: any value, read back with its type.
#include <any>
#include <cstdint>
#include <string>
#include <typeinfo>

namespace engine {

class Value {
public:
    Value() = default;
    // Value itself is excluded, or copying a non-const Value would choose this template and wrap
    // it instead.
    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Value>>>
    Value(T&& v) : value_(Store(std::forward<T>(v))) {}

    bool empty() const { return !value_.has_value(); }
    const std::type_info& type() const { return value_.type(); }

    template <class T>
    const T* As() const { return std::any_cast<T>(&value_); }

    // Exact type, or a conversion between arithmetic types.
    template <class T>
    bool TryGet(T& out) const;

private:
    template <class T>
    static std::any Store(T&& v) {
        // Copying the characters frees the value from the pointer's lifetime; the pointer must not
        // be null.
        if constexpr (std::is_convertible_v<T, const char*> && !std::is_same_v<std::decay_t<T>, std::nullptr_t>)
            return std::string(v);
        else
            return std::any(std::forward<T>(v));
    }
    template <class N, class T>
    bool TryNumber(T& out) const {
        if (auto p = std::any_cast<N>(&value_)) { out = static_cast<T>(*p); return true; }
        return false;
    }

    std::any value_;
};

template <class T>
bool Value::TryGet(T& out) const {
    if (auto p = std::any_cast<T>(&value_)) { out = *p; return true; }
    // Stored numbers are converted with static_cast, so 2.9f read as int gives 2. On failure out
    // is left unchanged.
    if constexpr (std::is_arithmetic_v<T>) {
        return TryNumber<int>(out) || TryNumber<float>(out) || TryNumber<double>(out) ||
               TryNumber<bool>(out) || TryNumber<long>(out) || TryNumber<long long>(out) ||
               TryNumber<unsigned>(out) || TryNumber<short>(out) || TryNumber<std::uint8_t>(out);
    }
    return false;
}

} // namespace engine
