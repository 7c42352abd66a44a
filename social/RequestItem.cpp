/*
 * Shows one join request in a reusable list row and passes the player's answer to RequestPage,
 * which does the sending. Setup fills the texts at once and shows a default face; the real one
 * arrives later through onImageDone, which checks that the row still shows the same player.
 */
#include "social/RequestItem.h"

#include "core/ConfigFile.h"
#include "core/DownloadManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "social/RequestPage.h"
#include "ui/UITextureDynamic.h"

RequestItem::RequestItem() {
    RegisterMessage("OnAccept", &RequestItem::OnAccept);
    RegisterMessage("OnDecline", &RequestItem::OnDecline);
}

void RequestItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(country);
    map.Remap(avatar);
    map.Remap(name);
    map.Remap(level);
    map.Remap(rank);
}

void RequestItem::OnCreate() {
    BetterListItem::OnCreate();
    defaultFlag = ConfigFile::defaultFlag;
    // Static, so the first row to be created loads it for the others.
    if (!defaultImage) defaultImage = engine::Resources::Load<engine::Texture>("theme1/HD/flags/flag_ZD");
}

void RequestItem::Setup(const ClubJoinRequest* shown, int position) {
    (void)position;
    OnCreated();
    if (!shown) {
        request.reset();
        engine::Vector3 collapsed = targetScale;
        collapsed.y = 0.0f;
        transform()->SetLocalScale(collapsed);
        return;
    }
    // Keeps a copy, because the pointer leads into the page's vector, whose elements move when a
    // request is erased.
    request = *shown;
    transform()->SetLocalScale(targetScale);
    if (auto* label = name.get()) label->SetText(shown->name.value_or(""));
    if (auto* label = rank.get()) label->SetText(std::to_string(shown->rank));
    if (auto* label = level.get()) label->SetText(std::to_string(shown->level));
    if (auto* flag = country.get()) flag->SetFile("flags/flag_" + shown->country.value_or(defaultFlag));
    if (auto* picture = avatar.get(); picture && defaultImage) picture->SetMainTexture(defaultImage);
    const std::string url = shown->avatar_url.value_or("");
    if (url.empty()) return;
    // The callback holds a Ref and asks it again on arrival, so a row that is gone by then is
    // skipped. The user id travels along as the download's tag.
    const engine::Ref<RequestItem> self(this);
    DownloadManager::Download(url, engine::Value(shown->userID.value_or("")), [self](const std::shared_ptr<DownloadTask>& task) {
        if (auto* row = self.get()) row->onImageDone(task);
    });
}

void RequestItem::onImageDone(const std::shared_ptr<DownloadTask>& task) {
    if (!task || !task->texture || !request || !avatar) return;
    const std::string* user = task->userData.As<std::string>();
    // Drops a late picture: if the row asked for player A's face and was refilled with player B,
    // A's tag no longer matches.
    if (!user || *user != request->userID.value_or("")) return;
    // A new material for this row, so setting its texture does not touch another widget's.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    material->SetMainTexture(task->texture);
    avatar->SetMaterial(material);
}

void RequestItem::OnAccept() {
    // A collapsed row holds no request and therefore sends no answer.
    if (auto* page = RequestPage::instance(); page && request) page->OnResponse(request->userID.value_or(""), true);
}

void RequestItem::OnDecline() {
    if (auto* page = RequestPage::instance(); page && request) page->OnResponse(request->userID.value_or(""), false);
}
