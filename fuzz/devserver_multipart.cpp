// The stand-in's multipart decoder: the first line is the content type, the rest the body.
// Any input decodes or is refused without reading past its end.
#include <cstdint>
#include <string>

#include "tools/devserver/MultipartForm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\n');
    if (split == std::string::npos) return 0;
    devserver::MultipartForm form;
    devserver::DecodeMultipart(input.substr(0, split), input.substr(split + 1), form);
    return 0;
}
