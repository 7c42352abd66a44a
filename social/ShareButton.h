#pragma once
// The tell-a-friend share button: shares an invitation link through the share sheet and
// records the share under the link's id, then starts the journal upload, whatever the result.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UITexture;
}
namespace platform {
enum class ShareResultState;
}

class ShareButton : public engine::Behaviour {
public:
    // The links' base (the server's "ShareURL" when it sends one); empty: the built-in address.
    static inline std::string url;
    engine::Ref<engine::UITexture> shareImage;   // the button's picture, not used
    // The link id, made at the first click.
    std::string guid;

    ShareButton();
    ShareButton(const ShareButton&) = default;
    void OnClick();
    void FinishedSharing(platform::ShareResultState result, const std::string& app);

    // url, else the verification server's invitation page.
    static std::string BaseUrl();
    // An answer of the sheet for a link id: logged, recorded under the id, the upload started.
    static void RecordShare(const std::string& id, platform::ShareResultState result, const std::string& app);
    std::string Link() const { return BaseUrl() + guid; }

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
