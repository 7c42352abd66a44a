// The social network's replies and the session file: every reader keeps only entries with
// their keys of the right kind, never a half-read one.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/SocialNetwork.h"
#include "social/FacebookUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& f : FBUtil::DeserializeScores(text))
        if (!f) std::abort();
    for (const auto& f : FBUtil::DeserializeJSONFriends(text))
        if (!f || f->FBPhotoUrl.size() < f->FBId.size()) std::abort();
    for (const auto& f : FBUtil::DeserializeInvitableFriends(text))
        if (!f) std::abort();
    const auto profile = FBUtil::DeserializeJSONProfile(text);
    if (profile.size() > 1) std::abort();
    (void)FBUtil::DeserializeInvitation(text);
    if (const auto session = platform::SocialNetwork::ReadSession(text))
        if (session->id.empty() || session->name.empty() || session->token.empty()) std::abort();
    return 0;
}
