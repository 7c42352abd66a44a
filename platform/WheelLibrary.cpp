/*
 * Makes UTF-16 strings with a byte length stored in front, and keeps the installed library, the
 * active window and a count of live strings. The functions that read or free a string step back
 * over that length, so they accept only pointers from AllocWheelString.
 */
#include "platform/WheelLibrary.h"

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

struct WheelLibraryState {
    const WheelLibrary* library = nullptr;
    WindowHandle window = 0;
    int liveStrings = 0;
};

WheelLibraryState& WheelLibState() {
    static WheelLibraryState s;
    return s;
}

} // namespace

WheelString AllocWheelString(const char16_t* text, std::size_t units) {
    const std::uint32_t bytes = static_cast<std::uint32_t>(units * sizeof(char16_t));
    // Length, text and terminator share one block. For "ab" that is 4 + 4 + 2 = 10 bytes, with the
    // text at offset 4 and the terminator at 8.
    auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(char16_t)));
    if (!block) return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<char16_t*>(block + sizeof(std::uint32_t));
    // With zero units the text is not read, so it may be null.
    if (units) std::memcpy(chars, text, bytes);
    chars[units] = u'\0';
    ++WheelLibState().liveStrings;
    return chars;
}

void FreeWheelString(WheelString text) {
    if (!text) return;
    --WheelLibState().liveStrings;
    // The block begins four bytes before the text, and free needs that address.
    std::free(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
}

std::size_t WheelStringUnits(WheelString text) {
    if (!text) return 0;
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t), sizeof bytes);
    return bytes / sizeof(char16_t);
}

int LiveWheelStrings() { return WheelLibState().liveStrings; }

const WheelLibrary* WheelLibrary::Open() { return WheelLibState().library; }
void WheelLibrary::Install(const WheelLibrary* library) { WheelLibState().library = library; }

WindowHandle ActiveWindow() { return WheelLibState().window; }
void SetActiveWindow(WindowHandle window) { WheelLibState().window = window; }

} // namespace platform
