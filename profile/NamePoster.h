#pragma once
// Posts the player's name (the preference "playerName") to "update_name.jsp" from a
// short-lived holder object of its own, removed at the end of every path.
#include <optional>
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class WebRequest;
}

struct NameReply {
    std::string Error;   // empty when the server took the name
};

class NamePoster : public engine::Behaviour {
public:
    // Holder "NamePoster"; the outcome is only logged.
    static void UpdateName();
    // Holder "UpdateNameAfterPurchase"; the outcome is shown to the player.
    static void UpdateNameAfterPurchase();

    // The reply text as a record; none (logged) when it cannot be read.
    static std::optional<NameReply> ReadNameReply(const std::string& text);

    bool purchased = false;
    void updateName();

private:
    static void Start(const std::string& holderName, bool purchased);
    engine::Routine Post();
    void Answered(const engine::WebRequest& request);
};
