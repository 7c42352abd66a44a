#pragma once
// "multipart/form-data" bodies: text parts become form fields, parts with a file name are
// kept as bytes by field name.
#include <map>
#include <string>

#include "tools/devserver/FormDecoder.h"

namespace devserver {

struct MultipartForm {
    Form fields;
    std::map<std::string, std::string> files;
};

// False when the content type has no boundary or the body is not well framed.
bool DecodeMultipart(const std::string& contentType, const std::string& body, MultipartForm& out);

} // namespace devserver
