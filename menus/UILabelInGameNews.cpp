/*
 * Scrolls news across a label one line at a time and fetches fresh lines when the update interval
 * has passed. OnFrame moves the label, changes to the next line once the current one has left the
 * range, and starts Download when it is due. Download hands the reply to a worker thread and
 * checks each frame until it is done, so parsing doesn't hold up the game. The downloaded lines
 * are static and shared by the tickers, while position and current line belong to each one.
 */
#include "menus/UILabelInGameNews.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/QVStandardExtUtiles.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/WebRequest.h"
#include "engine/ui/UILabel.h"
#include "ui/LanguageCode.h"
#include "ui/Translations.h"
#include "ui/UILabelSkin.h"

// Stays without a value until a reply has been read, which SetLineIndex treats like an empty list.
std::optional<std::vector<std::string>> UILabelInGameNews::DownLoadedList;
std::string UILabelInGameNews::DownLoadedText;
float UILabelInGameNews::lastDownloadTime = 0.0f;
bool UILabelInGameNews::downloadingNews = false;

void UILabelInGameNews::ResetForTests() {
    DownLoadedList.reset();
    DownLoadedText.clear();
    lastDownloadTime = 0.0f;
    downloadingNews = false;
}

// The acquire load pairs with the release store at the end of the worker: once this returns true,
// the reply and lines written there are visible to this thread.
bool UILabelInGameNews::deserializeDone() const {
    return parser_.parse && parser_.parse->done.load(std::memory_order_acquire);
}

void UILabelInGameNews::JoinParser() { parser_.Join(); }

void UILabelInGameNews::OnCreate() {
    label_ = gameObject()->GetComponent<engine::UILabel>();
    if (!label_) label_ = gameObject()->AddComponent<engine::UILabel>();
    startOffset = label_->pivotOffset();
    // Taken once, before any scrolling. Place measures from this fixed frame; using the current
    // transform would add each move on top of the last.
    startLocalToWorldMatrix = engine::LocalToWorldMatrix(*transform());
    Move = 0.0f;
    LeftToRight = false;
}

void UILabelInGameNews::OnDestroyed() {
    // A ticker gone mid-parse drops the results.
    parser_.Join();
    parser_.parse.reset();
}

float UILabelInGameNews::Width() const { return label_ ? label_->printedSize().x : 0.0f; }
float UILabelInGameNews::Height() const { return label_ ? label_->printedSize().y : 0.0f; }

void UILabelInGameNews::SetText(const std::string& text) {
    // The same text again keeps its scroll position instead of jumping back to the start.
    if (text == text_) return;
    text_ = text;
    textIsArabic = UILabelNews::HasArabicLetter(text);
    const bool localised = skin && (skin->FixArabic || skin->type == UILabelSkin::Type::Localization);
    const bool arabicLanguage = Translations::CurrentLanguage() == LanguageCode::AR;
    const UILabelNews::Layout layout = UILabelNews::LayoutFor(text, AnimationDirection, localised, arabicLanguage);
    LeftToRight = layout.leftToRight;
    mProccesedText = layout.shaped ? QVStandardExt::UTILES::ToArabic(text) : text;
    if (!label_) return;
    label_->SetText(mProccesedText);
    // Measured after the label has its new text, because the start lies half a width outside the
    // range. With a Range of 200 and a width of 100, a line moving left starts at 250 and is
    // finished below -250.
    const float half = Width() * 0.5f;
    Move = LeftToRight ? -half - Range : Range + half;
    if (skin) skin->AssignDataToLabel(*label_, mProccesedText, mProccesedText);
}

// Wraps at both ends: with three lines, 3 leads to 0 and -1 to 2. Without lines the ticker goes
// blank.
void UILabelInGameNews::SetLineIndex(int index) {
    if (!DownLoadedList || DownLoadedList->empty()) {
        lineIndex_ = 0;
        SetText("");
        return;
    }
    const int count = static_cast<int>(DownLoadedList->size());
    if (index < 0) index = count - 1;
    else if (index >= count) index = 0;
    lineIndex_ = index;
    SetText((*DownLoadedList)[static_cast<std::size_t>(index)]);
}

void UILabelInGameNews::Refresh() {
    for (UILabelInGameNews* ticker : engine::FindObjectsOfType<UILabelInGameNews>()) {
        const std::string text = ticker->text_;
        // Cleared so that SetText doesn't stop at its equality check; the layout is then worked
        // out again for the current language.
        ticker->text_.clear();
        ticker->SetText(text);
    }
}

void UILabelInGameNews::Place() {
    // The pivot terms use the present text size, so lines of different lengths line up. With a
    // startOffset of (-0.5, 0.5) both vanish and the label sits exactly at Move.
    const engine::Vector3 local((startOffset.x + 0.5f) * Width() + Move, (startOffset.y - 0.5f) * Height(), 0.0f);
    movedCenter = startLocalToWorldMatrix.MultiplyPoint3x4(local);
    transform()->SetPosition(movedCenter);
}

void UILabelInGameNews::OnFrame() {
    const float dt = engine::Time::deltaTime();
    Move += LeftToRight ? dt * ScrollSpeed : -dt * ScrollSpeed;
    Place();
    const float half = Width() * 0.5f;
    const bool past = LeftToRight ? Move > Range + half : Move < -half - Range;
    if (past) {
        // Needed although SetText also sets Move: when the next line has the same text, as in a
        // list of one, SetText returns early and the line would never come back.
        Move = LeftToRight ? -half - Range : Range + half;
        SetLineIndex(lineIndex_ + 1);
    }
    if (downloadingNews || engine::Time::timeSinceLevelLoad() - lastDownloadTime <= updateInterval) return;
    // Looked up only when a request is due: the address is a fresh string each time.
    if (!ConfigFile::InformationServer().empty()) StartRoutine(Download());
}

void UILabelInGameNews::StartParse(const std::string& body) {
    // An earlier worker has to be joined first, since assigning to a std::thread that is still
    // joinable terminates the program.
    parser_.Join();
    auto parse = std::make_shared<Parse>();
    parse->body = body;
    parser_.parse = parse;
    // The worker holds its own shared pointer, so its data stays alive even if the ticker lets go
    // of the parse. It sets done last, after the results are complete.
    parser_.thread = std::thread([parse] {
        parse->reply = UILabelNews::ReadReply(parse->body);
        if (parse->reply) parse->lines = UILabelNews::SplitLines(parse->reply->News);
        parse->done.store(true, std::memory_order_release);
    });
}

engine::Routine UILabelInGameNews::Download() {
    BusyFlag busy;
    engine::WebForm form;
    form.AddField("language", LanguageName(Translations::CurrentLanguage()));
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::InformationServer() + "get_news_2.jsp", form);
    request->SetMaxBodyBytes(UILabelNews::kMaxBody);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogWarning("news error " + request->error());
    } else if (request->text().empty()) {
        Debug::LogWarning("news error Unexpected unswer from server!");
    } else {
        // The first reply with text removes the loading sign; clearing the reference keeps later
        // downloads from destroying it again.
        if (loadingTextGO) {
            engine::Destroy(loadingTextGO.get());
            loadingTextGO = nullptr;
        }
        // An unchanged reply is not parsed again, and the line on show goes on scrolling.
        if (request->text() != DownLoadedText) {
            www_text = request->text();
            StartParse(www_text);
            while (!deserializeDone()) co_await engine::NextFrame();
            const auto parse = parser_.parse;
            parser_.Join();
            // A reply that can't be read leaves the old lines, text and interval in place.
            if (parse && parse->reply) {
                DownLoadedText = parse->body;
                // Only this ticker restarts at the first line; others take up the new list at
                // their next change, where SetLineIndex wraps an index that has become too large.
                DownLoadedList = parse->lines;
                updateInterval = static_cast<float>(parse->reply->NextUpdate);
                SetLineIndex(0);
            }
        }
    }
    // Set after failures too, so a server that doesn't answer is asked again after the interval
    // and not on the next frame.
    lastDownloadTime = engine::Time::timeSinceLevelLoad();
}
