/*
 * Polls the information server and shows the first support message of the reply in a label.
 * OnFrame counts up to updateInterval and starts Poll by name; Poll sends the typed text along,
 * reads the reply with ReadReply and hands the message to SetText, which restyles through Apply.
 * DoSend sends nothing itself but fills the timer, so that OnFrame finds a poll due.
 */
#include "menus/UILabelSupport.h"

#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/QVStandardExtUtiles.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "engine/ui/UILabel.h"
#include "menus/SupportChatView.h"
#include "menus/UILabelNews.h"
#include "ui/LanguageCode.h"
#include "ui/Translations.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelSkin.h"

// Lenient where it can be: fields of the wrong kind keep their defaults and entries that are not
// objects are skipped. Only an oversized body or one that is not a JSON object gives none. Without
// a NextUpdate the interval is 5 seconds.
std::optional<UILabelSupport::SupportRespond> UILabelSupport::ReadReply(const std::string& body) {
    if (body.size() > SupportChatView::kMaxBody) return std::nullopt;
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) {
        Debug::LogWarning("news error the support reply is not a JSON object");
        return std::nullopt;
    }
    SupportRespond reply;
    const auto next = j.find("NextUpdate");
    if (next != j.end() && next->is_number()) {
        reply.NextUpdate = UILabelNews::IntervalSeconds(next->get<double>());
    }
    const auto list = j.find("SupportMessages");
    if (list == j.end() || !list->is_array()) return reply;
    for (const auto& m : *list) {
        if (!m.is_object()) continue;
        SupportMessage message;
        if (const auto t = m.find("Text"); t != m.end() && t->is_string()) message.Text = t->get<std::string>();
        if (const auto t = m.find("Time"); t != m.end() && t->is_string()) message.Time = t->get<std::string>();
        if (const auto a = m.find("IsAdmin"); a != m.end() && a->is_boolean()) message.IsAdmin = a->get<bool>();
        reply.SupportMessages.push_back(std::move(message));
    }
    return reply;
}

UILabelSupport::UILabelSupport() {
    // OnFrame starts the routine by this name, so the two strings must stay the same.
    RegisterRoutine("SupportLabelPoll", &UILabelSupport::Poll);
    RegisterMessage("DoSend", &UILabelSupport::DoSend);
}

void UILabelSupport::OnCreate() {
    if (!label) label = gameObject()->GetComponent<engine::UILabel>();
    updateTimer = updateInterval;
}

void UILabelSupport::OnActivated() {
    downloadingNews = false;
    updateTimer = updateInterval;
}

void UILabelSupport::DoSend() {
    // With an empty field the timer keeps its normal pace.
    if (userInput && !userInput->text().empty()) updateTimer = updateInterval;
}

void UILabelSupport::OnFrame() {
    if (downloadingNews) return;
    updateTimer += engine::Time::deltaTime();
    if (updateTimer >= updateInterval) {
        downloadingNews = true;
        StartRoutine("SupportLabelPoll");
    }
}

engine::Routine UILabelSupport::Poll() {
    engine::WebForm form;
    form.AddField("userId", ConfigFile::UserId());
    if (userInput && !userInput->text().empty()) {
        // The text goes into the form before the field is cleared, and clearing it keeps the next
        // poll from sending it again.
        form.AddField("msgText", userInput->text());
        userInput->SetText("");
    }
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::InformationServer() + "get_news.jsp", form);
    request->SetMaxBodyBytes(SupportChatView::kMaxBody);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogWarning("news error " + request->error());
    } else if (request->text().empty()) {
        Debug::LogWarning("news error Unexpected unswer from server!");
    } else if (request->text() != DownLoadedText) {
        // Remembered before parsing, so a body that cannot be read is not parsed again when the
        // next poll brings the same one.
        DownLoadedText = request->text();
        if (const auto reply = ReadReply(DownLoadedText)) {
            // An empty message list leaves the label's text alone, but the interval is still taken
            // from the reply.
            if (!reply->SupportMessages.empty()) SetText(reply->SupportMessages.front().Text);
            updateInterval = static_cast<float>(reply->NextUpdate);
        }
    }
    downloadingNews = false;
    updateTimer = 0.0f;
}

void UILabelSupport::SetText(const std::string& value) {
    if (value == text) return;
    text = value;
    Apply();
}

void UILabelSupport::Apply() {
    textIsArabic = QVStandardExt::UTILES::IsArabic(text);
    const bool localised = skin && (skin->FixArabic || skin->type == UILabelSkin::Type::Localization);
    // A localised style goes by the chosen language, any other by what IsArabic finds in the text.
    const bool shaped = localised ? Translations::CurrentLanguage() == LanguageCode::AR : textIsArabic;
    mProccesedText = shaped ? QVStandardExt::UTILES::ToArabic(text) : text;
    if (!label) return;
    label->SetText(mProccesedText);
    if (skin) skin->AssignDataToLabel(*label, mProccesedText, mProccesedText);
}

void UILabelSupport::Refresh() {
    // Apply is called directly because SetText would return early on unchanged text.
    for (UILabelSupport* support : engine::FindObjectsOfType<UILabelSupport>()) support->Apply();
}

void UILabelSupport::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(userInput);
    map.Remap(label);
}
