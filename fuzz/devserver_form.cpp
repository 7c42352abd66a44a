// The stand-in's form decoder: any text decodes; fields encoded by the game's client decode
// back to themselves, in order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/WebRequest.h"
#include "tools/devserver/FormDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto decoded = devserver::DecodeForm(text);
    if (decoded.fields.size() > text.size()) std::abort();

    // Split the input into name/value pairs at NUL bytes and round-trip them.
    engine::WebForm form;
    std::size_t start = 0;
    std::string pending;
    bool haveName = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\0') continue;
        const std::string piece = text.substr(start, i - start);
        if (haveName) form.AddField(pending, piece);
        else pending = piece;
        haveName = !haveName;
        start = i + 1;
    }
    const auto back = devserver::DecodeForm(form.UrlEncoded());
    std::size_t k = 0;
    for (const auto& entry : form.entries()) {
        if (k >= back.fields.size() || back.fields[k].first != entry.name || back.fields[k].second != entry.value) std::abort();
        ++k;
    }
    return 0;
}
