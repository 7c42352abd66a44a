/*
 * Builds a banner strip whose text comes by one of two paths. A name found in the dictionary is
 * drawn as a translated text; otherwise a hidden label on the root receives the text and
 * BannerText copies it to the visible one. Message is given the banner's lifetime.
 */
#include "content/MessageBanners.h"

#include "content/InterfaceRoot.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/UILabel.h"
#include "ui/Message.h"
#include "ui/Translations.h"

namespace content {
namespace {

constexpr float kStripY = 250.0f;
constexpr float kStripWidth = 760.0f, kStripHeight = 64.0f;

// The root's label holds the banner's text for those who set it (a custom message); the
// drawn text follows it.
class BannerText : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> source;
    engine::Ref<engine::UILabel> shown;
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(source);
        map.Remap(shown);
    }

protected:
    void OnLateFrame() override {
        // Only the text is compared, and the colour travels with it: a new colour alone is not
        // copied until the text changes too.
        if (!source || !shown || source->text() == shown->text()) return;
        shown->SetText(source->text());
        shown->SetColor(source->color());
    }
};

} // namespace

engine::GameObject* BuildMessageBanner(const std::string& name, float lifeTime) {
    auto* root = DialogRoot(name);
    // Not drawn itself: it keeps the text a custom message is given.
    auto* source = root->AddComponent<engine::UILabel>();
    // An untranslated name is therefore what the banner shows until another text is set.
    source->SetText(name);
    source->SetEnabled(false);
    auto* strip = theme::Node(root, "Strip", {0.0f, kStripY});
    theme::Panel(strip, "Background", {}, {kStripWidth, kStripHeight}, theme::kAlertDepth);
    // The centre is at -32 + 2 = -30 and the height is 4, so the line covers -32 to -28, flush
    // with the strip's lower edge.
    theme::Picture(strip, "Edge", theme::Sprites::kWhite, {0.0f, -kStripHeight * 0.5f + 2.0f}, {kStripWidth, 4.0f},
                   theme::Colours::kAccent, theme::kAlertDepth + 1);
    if (!name.empty() && Translations::Dictionary().count(name) > 0) {
        theme::Text(strip, "Text", name, {}, theme::TextSize::kBody, theme::Colours::kText, theme::kAlertDepth + 2);
    } else {
        auto* shown = theme::Literal(strip, "Text", "", {}, theme::TextSize::kBody, theme::Colours::kText,
                                     theme::kAlertDepth + 2);
        auto* follow = root->AddComponent<BannerText>();
        follow->source = source;
        follow->shown = shown;
    }
    root->AddComponent<Message>()->TimeToDelete = lifeTime;
    FinishDialog(root);
    return root;
}

} // namespace content
