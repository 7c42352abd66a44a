/*
 * Polls the server for the number of unread support answers and shows it on a badge. OnFrame
 * counts time and starts the Check routine, with downloadingNews keeping requests from
 * overlapping; the reply sets the count and the wait before the next poll. While a chat view
 * exists no new poll is started.
 */
#include "menus/SupportChatChecker.h"

#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/ui/UILabel.h"
#include "menus/SupportChatView.h"
#include "menus/UILabelNews.h"

// Gives no value for a body that is too long or not a JSON object. Missing or mistyped fields keep
// their defaults, 0 unread and 5 seconds.
std::optional<SupportChatChecker::UnreadReply> SupportChatChecker::ReadReply(const std::string& body) {
    if (body.size() > SupportChatView::kMaxBody) return std::nullopt;
    // With exceptions turned off a syntax error yields a discarded value, which the object test
    // below rejects.
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) {
        Debug::LogWarning("support error the unread reply is not a JSON object");
        return std::nullopt;
    }
    UnreadReply reply;
    const auto unread = j.find("Unread");
    if (unread != j.end() && unread->is_number_integer()) {
        const auto n = unread->get<long long>();
        // Clamped before the cast to int, so a huge number cannot wrap: 5000000 becomes 1000000
        // and -3 becomes 0.
        reply.Unread = n < 0 ? 0 : n > 1000000 ? 1000000 : static_cast<int>(n);
    }
    const auto next = j.find("NextUpdate");
    if (next != j.end() && next->is_number()) {
        reply.NextUpdate = UILabelNews::IntervalSeconds(next->get<double>());
    }
    return reply;
}

SupportChatChecker::SupportChatChecker() { RegisterRoutine("SupportCheck", &SupportChatChecker::Check); }

engine::GameObject* SupportChatChecker::Badge() {
    // Looked up once and kept; with neither a set object nor a child there is no badge, and
    // ShowBadge does nothing.
    if (!guiObject && transform()->childCount() > 0) guiObject = transform()->GetChild(0)->gameObject();
    return guiObject.get();
}

void SupportChatChecker::ShowBadge(bool on) {
    if (auto* badge = Badge()) badge->SetActive(on);
}

void SupportChatChecker::OnCreate() {
    // Starting at the full interval lets the first frame with a positive delta pass the test in
    // OnFrame, so the first poll does not wait.
    updateTimer = updateInterval;
    ShowBadge(false);
}

void SupportChatChecker::OnFrame() {
    if (SupportChatView* view = SupportChatView::instance()) {
        // Runs once when a view is first seen, not on each frame it stays open.
        if (!suportViewer) {
            suportViewer = view;
            ShowBadge(false);
            downloadingNews = false;
        }
        return;
    }
    if (downloadingNews) return;
    updateTimer += engine::Time::deltaTime();
    // An interval of 0 or less polls again as soon as the previous request is done.
    if (updateTimer > updateInterval || updateInterval <= 0.0f) {
        downloadingNews = true;
        StartRoutine("SupportCheck");
    }
}

engine::Routine SupportChatChecker::Check() {
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::InformationServer() + "UnreadSupport", form);
    request->SetMaxBodyBytes(SupportChatView::kMaxBody);
    co_await request->Send();
    // A failed request leaves badge, count and interval as they were, while an empty reply hides
    // the badge.
    if (!request->error().empty()) {
        Debug::LogWarning("support error " + request->error());
    } else if (request->text().empty()) {
        ShowBadge(false);
    } else {
        DownLoadedText = request->text();
        if (const auto reply = ReadReply(DownLoadedText)) {
            updateInterval = static_cast<float>(reply->NextUpdate);
            unreadCount = reply->Unread;
            if (chatCountLabel) chatCountLabel->SetText(std::to_string(unreadCount));
            ShowBadge(unreadCount != 0);
        }
    }
    downloadingNews = false;
    // The wait counts from the end of the request, not from its start.
    updateTimer = 0.0f;
}

void SupportChatChecker::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(chatCountLabel);
    map.Remap(guiObject);
    map.Remap(suportViewer);
}
