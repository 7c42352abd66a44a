/*
 * Runs the support chat: it polls the server, sends the typed message along with a poll and shows
 * the conversation in a small pool of recycled rows. Replies go from Poll through ReadReply to
 * Intake, which measures each message and rebuilds supportMessages so that one entry stands for
 * one line of text, with null entries for the extra lines. Drag turns movement into a first
 * visible entry, index, plus a remaining offset, and LayoutRows puts messages on the rows from
 * there. realCount counts messages, count counts entries.
 */
#include "menus/SupportChatView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/ui/UIPanel.h"
#include "menus/UILabelNews.h"
#include "multiplayer/NetworkLobby.h"
#include "ui/UIInputDynamic.h"

namespace {

engine::Ref<SupportChatView> gInstance;

// Accepts digits with an optional leading minus and nothing else. out is left untouched on
// failure.
bool ReadWhole(const std::string& text, std::int64_t& out) {
    if (text.empty() || text.size() > 19) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // Tests for overflow before multiplying: for 9223372036854775808 the value so far,
        // 922337203685477580, exceeds (maximum - 8) / 10, so the text is refused.
        if (v > (9223372036854775807LL - (text[i] - '0')) / 10) return false;
        v = v * 10 + (text[i] - '0');
    }
    out = text[0] == '-' ? -v : v;
    return true;
}

std::string TextOf(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

} // namespace

std::optional<SupportChatView::SupportRespond> SupportChatView::ReadReply(const std::string& body) {
    if (body.size() > kMaxBody) {
        Debug::LogWarning("support error reply over " + std::to_string(kMaxBody) + " bytes");
        return std::nullopt;
    }
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) {
        Debug::LogWarning("support error the reply is not a JSON object");
        return std::nullopt;
    }
    SupportRespond reply;
    const auto next = j.find("NextUpdate");
    if (next != j.end() && next->is_number()) {
        reply.NextUpdate = UILabelNews::IntervalSeconds(next->get<double>());
    }
    const auto reset = j.find("Reset");
    // Takes a real boolean only, so a missing field, a 1 or the text "true" does not wipe the
    // chat.
    reply.Reset = reset != j.end() && reset->is_boolean() && reset->get<bool>();
    reply.Error = TextOf(j, "Error");
    const auto messages = j.find("Messages");
    if (messages == j.end() || !messages->is_array()) return reply;
    bool loggedTime = false;
    for (const auto& m : *messages) {
        if (!m.is_object()) continue;
        SupportMessage message;
        message.Message = TextOf(m, "Message");
        message.Time = TextOf(m, "Time");
        message.AdminName = TextOf(m, "AdminName");
        std::int64_t ms = 0;
        if (ReadWhole(message.Time, ms)) {
            // Milliseconds to whole seconds, 1500 giving 1. A message with an unreadable time is
            // kept with 0, and the warning appears once per reply.
            message.TimeInSeconds = ms / 1000;
        } else if (!loggedTime) {
            Debug::LogWarning("support error a message time is no whole number: " + message.Time.substr(0, 40));
            loggedTime = true;
        }
        reply.Messages.push_back(std::move(message));
    }
    return reply;
}

SupportChatView::SupportChatView() {
    RegisterRoutine("SupportPoll", &SupportChatView::Poll);
    RegisterMessage("DoSend", &SupportChatView::DoSend);
    RegisterMessage("Scroll", &SupportChatView::Scroll);
}

SupportChatView* SupportChatView::instance() { return gInstance.get(); }

void SupportChatView::OnCreate() {
    gInstance = this;
    updateTimer = updateInterval;
    // The rows show ages against the lobby's server time, so it is requested as soon as the view
    // exists.
    StartRoutine(NetworkLobby::getServerTime());
}

void SupportChatView::OnDestroyed() {
    if (gInstance.get() == this) gInstance = nullptr;
}

void SupportChatView::OnActivated() {
    downloadingNews = false;
    updateTimer = updateInterval;
}

void SupportChatView::OnDeactivated() {
    StopRoutine("SupportPoll");
    // A poll stopped midway does not reach its own reset of this flag; left set, it would block
    // further polls.
    downloadingNews = false;
}

void SupportChatView::SetUp() {
    setUp_ = true;
    // Counts down because DestroyImmediate removes the child at once and shifts the ones behind
    // it.
    for (int i = transform()->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = transform()->GetChild(i)->gameObject();
        if (child->GetComponent<SupportChatIcon>()) engine::DestroyImmediate(child);
    }
    children.clear();
    if (!iconPrefab) return;
    // Two rows more than fit, one for the entry above the window and one for the entry below.
    for (int i = 0; i < rowsCount + 2; ++i) {
        engine::GameObject* row = engine::Instantiate(iconPrefab.get(), transform(), false);
        row->SetName(iconPrefab->name() + std::to_string(i + 1));
        row->SetActive(true);
        row->transform()->SetLocalPosition({cellSize.x, -static_cast<float>(i) * cellSize.y, 0.0f});
        if (auto* panel = row->GetComponent<engine::UIPanel>()) engine::DestroyImmediate(panel);
        children.emplace_back(row->GetComponent<SupportChatIcon>());
    }
    LayoutRows();   // rows without a message stay collapsed
}

void SupportChatView::OnFrame() {
    if (!setUp_) SetUp();
    if (downloadingNews) return;
    updateTimer += engine::Time::deltaTime();
    if (updateTimer > updateInterval || updateInterval <= 0.0f) {
        downloadingNews = true;
        StartRoutine("SupportPoll");
    }
}

void SupportChatView::DoSend() {
    if (!userInput || userInput->text().empty()) return;
    userInputMsg = userInput->text();
    userInput->SetText("");
    // The message is only stored here; filling the timer makes the poll that carries it due on the
    // next idle frame.
    updateTimer = updateInterval;
}

engine::Routine SupportChatView::Poll() {
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("playerName", PlayerPrefsWrapper::GetString("playerName", "NoName!!"));
    form.AddField("playerEmail", PlayerPrefsWrapper::GetString("playerEmail", "NoEmail!!"));
    // Tells the server how many messages are already held. The null entries for extra lines are
    // not counted.
    form.AddField("from", std::to_string(realCount));
    if (!userInputMsg.empty()) form.AddField("message", userInputMsg);
    userInputMsg.clear();   // sent once, whatever the answer
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::InformationServer() + "PostSupport", form);
    request->SetMaxBodyBytes(kMaxBody);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogWarning("news error " + request->error());
    } else if (request->text().empty()) {
        Debug::LogWarning("error Unexpected unswer from server!");
    } else {
        DownLoadedText = request->text();
        // An unreadable reply leaves both the messages and the interval as they were.
        if (const auto reply = ReadReply(DownLoadedText)) {
            updateInterval = static_cast<float>(reply->NextUpdate);
            Intake(*reply);
        }
    }
    downloadingNews = false;
    updateTimer = 0.0f;
}

void SupportChatView::Intake(const SupportRespond& reply) {
    if (!setUp_) SetUp();
    if (reply.Reset) {
        supportMessages.clear();
        RefillCounters();
        // Moves the window to the newest entries: 12 entries and 5 rows give index 7. The large
        // drag that follows is cut off at the end of the list and leaves the offset at 0; when
        // everything fits, Drag sets index to 0.
        index = count - rowsCount;
        Drag(1000.0f, 1000.0f);
    }
    if (reply.Messages.empty()) return;
    for (const SupportMessage& incoming : reply.Messages) {
        auto message = std::make_shared<SupportMessage>(incoming);
        if (!children.empty() && children.front()) {
            // Borrows the first row to measure the text, as the line count depends on its label.
            // The layout at the end hands the row its proper message again.
            children.front()->setSupportMessage(message);
            // Stores the lines beyond the first, so a text of 3 lines gives 2.
            message->linesCount = engine::Mathf::RoundToInt(children.front()->linesCount - 1.0f);
        }
        supportMessages.push_back(std::move(message));
    }
    // Must come before RefillCounters, since count has to include the null entries added here.
    Rebuild();
    RefillCounters();
    index = count - rowsCount;
    Drag(1000.0f, 1000.0f);
}

// Puts a message's extra lines as null entries in front of it and notes the extra lines of all
// earlier messages. Messages with 0, 2 and 1 extra lines become A, null, null, B, null, C with
// previewsLines 0, 0 and 2. Old null entries are dropped first, so running it again does not add
// more.
void SupportChatView::Rebuild() {
    std::vector<std::shared_ptr<SupportMessage>> entries;
    int lines = 0;
    for (const auto& message : supportMessages) {
        if (!message) continue;
        for (int i = 0; i < message->linesCount; ++i) entries.emplace_back();
        message->previewsLines = lines;
        lines += message->linesCount;
        entries.push_back(message);
    }
    supportMessages = std::move(entries);
}

void SupportChatView::RefillCounters() {
    realCount = static_cast<int>(std::count_if(supportMessages.begin(), supportMessages.end(),
                                               [](const auto& m) { return m != nullptr; }));
    count = static_cast<int>(supportMessages.size());
    // A drag by nothing brings index and offset back within the new count and lays the rows out
    // again.
    Drag(0.0f, 0.0f);
}

bool SupportChatView::Holds(int entry) const {
    return entry >= 0 && entry < static_cast<int>(supportMessages.size()) && supportMessages[static_cast<std::size_t>(entry)];
}

float SupportChatView::LocalY() const { return transform()->localPosition().y; }

void SupportChatView::SetLocalY(float y) {
    engine::Vector3 p = transform()->localPosition();
    p.y = y;
    transform()->SetLocalPosition(p);
}

// Scrolls by whole entries and keeps the rest as the panel's offset. With a row height of 50,
// index 2 and an offset of 120, two steps lead to index 4 and an offset of 20, provided the list
// goes on that far.
void SupportChatView::Drag(float, float dy) {
    if (count > rowsCount) {
        float c = dy * uiScale.y + LocalY();
        // With a height of 0 the loop below would never shrink the offset and so would not end.
        if (cellSize.y <= 0.0f) {
            if (!loggedCell_) Debug::LogError("support chat: the row height is not above 0");
            loggedCell_ = true;
        } else {
            while (std::fabs(c) > cellSize.y) {
                const int next = std::clamp(index + (c > 0.0f ? 1 : -1), 0, count - rowsCount);
                // Rows change places only when a message is reached, because null entries have no
                // row of their own. The row leaving at one end is reused at the other.
                if (next != index && Holds(next) && !children.empty()) {
                    if (next > index) std::rotate(children.begin(), children.begin() + 1, children.end());
                    else std::rotate(children.rbegin(), children.rbegin() + 1, children.rend());
                }
                index = next;
                c = std::fabs(c) <= cellSize.y ? 0.0f : c - std::copysign(cellSize.y, c);
            }
            // At the first and last position an offset that points past the end is dropped, so the
            // list stops there.
            if (index == 0 && c < 0.0f) c = 0.0f;
            if (index >= count - rowsCount && c > 0.0f) c = 0.0f;
            SetLocalY(c);
        }
    } else {
        index = 0;
        SetLocalY(0.0f);
    }
    LayoutRows();
}

// Fills the rows from the entry just above the window. A null entry is passed over without using
// up a row, while a place outside the list uses one up and collapses it, which also makes the loop
// end. k is the entry's distance from index, starting at -1.
void SupportChatView::LayoutRows() {
    std::size_t row = 0;
    int k = -1;
    // Bounded by the entries held: count is only their number once the counters are refilled.
    const int entries = std::min(count, static_cast<int>(supportMessages.size()));
    for (int entry = index - 1; row < children.size(); ++entry, ++k) {
        SupportChatIcon* icon = children[row].get();
        if (entry < 0 || entry >= entries) {
            if (icon) icon->setSupportMessage(nullptr);
            ++row;
            continue;
        }
        const auto& message = supportMessages[static_cast<std::size_t>(entry)];
        if (!message) continue;
        ++row;
        if (!icon) continue;
        icon->setSupportMessage(message);
        const float half = static_cast<float>(message->linesCount) / 2.0f;
        // Centres a message on all its lines and adds cellSize.z for each extra line so far. With
        // 2 extra lines, 3 before it, k 4 and cell sizes y 50 and z 10, half is 1 and y is 10 * 4
        // - 50 * 3 = -110.
        const float y = cellSize.z * (half + static_cast<float>(message->previewsLines)) -
                        cellSize.y * (static_cast<float>(k) - half);
        const engine::Vector3 at = icon->transform()->localPosition();
        icon->transform()->SetLocalPosition({cellSize.x, y, at.z});
    }
}

void SupportChatView::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(userInput);
    map.Remap(iconPrefab);
    map.Remap(children);
}
void SupportChatView::Scroll(float) {}
