#include "platform/Clipboard.h"

#include <SDL.h>

namespace platform {
namespace {

std::string& Held() {
    static std::string text;
    return text;
}

// SDL's clipboard needs its video part started and a window to own the selection.
bool SystemClipboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // The program opens one window; SDL numbers windows from 1.
    for (Uint32 id = 1; id <= 8; ++id) {
        if (SDL_GetWindowFromID(id)) return true;
    }
    return false;
}

} // namespace

void Clipboard::SetText(const std::string& text) {
    Held() = text;
    if (SystemClipboard()) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::GetText() {
    if (!SystemClipboard()) return Held();
    char* text = SDL_GetClipboardText();
    if (!text) return Held();
    std::string result(text);
    SDL_free(text);
    return result.empty() ? Held() : result;
}

void Clipboard::ResetForTests() { Held().clear(); }

} // namespace platform
