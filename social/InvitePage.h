#pragma once
// The inbox's invite page: four tabs (the social network's invite list behind its login,
// WhatsApp, e-mail and the general share sheet), each share carrying the invitation link of
// this page (the base address plus one link id per page object); every answer of the sheet
// records the share under that id and starts the journal upload.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class UITexture;
}
#include "platform/SocialNetwork.h"

namespace platform {
enum class ShareResultState;
struct ShareContent;
}
class FacebookInviteUI;
class UIInputDynamic;

class InvitePage : public engine::Behaviour {
public:
    static constexpr const char* kWhatsappApp = "com.whatsapp";

    engine::Ref<engine::GameObject> facebookConnectPage;
    engine::Ref<FacebookInviteUI> facebookInvitePage;
    engine::Ref<engine::GameObject> whatsupDetail;
    engine::Ref<engine::GameObject> shareDetail;
    engine::Ref<engine::UITexture> facebookFace;
    // The search field whose text filters the invite list.
    engine::Ref<UIInputDynamic> searchFriendsLabel;
    // The links' base (the server's "ShareURL" when it sends one); empty: the built-in address.
    static inline std::string url;
    std::string guid;
    engine::Ref<engine::GameObject> fbButton;
    engine::Ref<engine::GameObject> lastButtonClicked;

    InvitePage();
    InvitePage(const InvitePage&) = default;

    // url, else the verification server's invitation page.
    static std::string BaseUrl();
    std::string Link() const { return BaseUrl() + guid; }

    void facebookButtonClicked(engine::GameObject* button);
    void whatsupButtonClicked(engine::GameObject* button);
    void shareButtonClicked(engine::GameObject* button);
    void emailsButtonClicked(engine::GameObject* button);

    void facebookConnectClicked();
    void onFacebookLogin(const platform::SocialNetwork::Result& result);
    void facebookLogout();
    void searchTextChanged();

    void whatsupShareClicked();
    void emailShareClicked();
    void generalShareClicked();
    void FinishedSharing(platform::ShareResultState result, const std::string& app);

    // True while the page's activation presses the last chosen tab again.
    bool restoringTab() const { return restoring_; }

protected:
    void OnStart() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine WaitForPhoto();
    // Marks the chosen tab button and shows the panels given.
    void ChooseTab(engine::GameObject* button, bool connect, bool whatsapp, bool share, bool list);
    void Share(const platform::ShareContent& content);
    bool restoring_ = false;
};
