// Sound files through the download facility: the one request that reads "file://" addresses.
#include <string_view>

#include "engine/WebRequest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::GetAudioClip(std::string url) {
    const bool local = std::string_view(url).substr(0, 7) == "file://";
    auto request = std::make_shared<WebRequest>(std::move(url), Method::Get, WebForm{}, false);
    request->localFile_ = local;
    if (local) request->followRedirects_ = false;
    return request;
}

std::shared_ptr<AudioClip> WebRequest::audioClip() const {
    if (!isDone() || !error_.empty() || body_.empty()) return nullptr;
    const std::size_t slash = url_.find_last_of('/');
    return DecodeAudioBytes(body_, slash == std::string::npos ? url_ : url_.substr(slash + 1));
}

} // namespace engine
