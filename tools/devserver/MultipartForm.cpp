/*
 * Splits a multipart/form-data body by walking from one boundary delimiter to the next.
 * DecodeMultipart takes the boundary from the content type, cuts out each part and hands it to
 * AddPart, which separates headers from data at the first blank line and stores the data under the
 * part's name. Parts go into out as they are found, so after a false return it can hold the
 * earlier ones.
 */
#include "tools/devserver/MultipartForm.h"

#include <cctype>

namespace devserver {

namespace {

// Matching is done on a lowercased copy, but the value is cut from the original because boundaries
// are case-sensitive. Both have the same length, so the offset fits either.
std::string Boundary(const std::string& contentType) {
    std::string lower;
    for (char c : contentType) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.rfind("multipart/form-data", 0) != 0) return "";
    const auto at = lower.find("boundary=");
    if (at == std::string::npos) return "";
    std::string boundary = contentType.substr(at + 9);
    if (const auto end = boundary.find(';'); end != std::string::npos) boundary.resize(end);
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"') boundary = boundary.substr(1, boundary.size() - 2);
    return boundary;
}

// The value of key="..." in a Content-Disposition line; "" when absent.
std::string Quoted(const std::string& headers, const std::string& key) {
    const std::string marker = key + "=\"";
    std::size_t at = 0;
    while ((at = headers.find(marker, at)) != std::string::npos) {
        // A match has to start a parameter: name=" is also the tail of filename=", which is
        // stepped over here.
        if (at == 0 || headers[at - 1] == ' ' || headers[at - 1] == ';') break;
        ++at;
    }
    if (at == std::string::npos) return "";
    const auto start = at + marker.size();
    const auto end = headers.find('"', start);
    return end == std::string::npos ? "" : headers.substr(start, end - start);
}

bool AddPart(const std::string& part, MultipartForm& out) {
    const auto split = part.find("\r\n\r\n");
    if (split == std::string::npos) return false;
    const std::string headers = part.substr(0, split);
    std::string data = part.substr(split + 4);
    const std::string name = Quoted(headers, "name");
    if (name.empty()) return false;
    // A repeated file field keeps the last data, while repeated text fields are all kept in order.
    if (headers.find("filename=\"") != std::string::npos) out.files[name] = std::move(data);
    else out.fields.fields.emplace_back(name, std::move(data));
    return true;
}

} // namespace

bool DecodeMultipart(const std::string& contentType, const std::string& body, MultipartForm& out) {
    const std::string boundary = Boundary(contentType);
    if (boundary.empty()) return false;
    const std::string delimiter = "--" + boundary;
    std::size_t at = body.find(delimiter);
    if (at == std::string::npos) return false;
    for (;;) {
        at += delimiter.size();
        if (body.compare(at, 2, "--") == 0) return true;   // the closing delimiter
        if (body.compare(at, 2, "\r\n") != 0) return false;
        at += 2;
        // The line break before a delimiter is framing, not data, so the part ends in front of it
        // and next + 2 steps over it.
        const auto next = body.find("\r\n" + delimiter, at);
        if (next == std::string::npos) return false;
        if (!AddPart(body.substr(at, next - at), out)) return false;
        at = next + 2;
    }
}

} // namespace devserver
