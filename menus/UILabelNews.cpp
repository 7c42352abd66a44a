/*
 * Polls a news page and scrolls its lines across the camera's view one after another. OnFrame
 * drives both halves: Scroll moves the label and changes line at either edge, and a timer starts
 * Download, whose reply runs through Apply, ReadReply and SplitLines into DownLoadedList. Line
 * changes go through SetLineIndex to SetText, which shapes the text, measures the travel range and
 * places the line at its entry edge. downloadingNews holds off the timer while a poll runs.
 */
#include "menus/UILabelNews.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/QVStandardExtUtiles.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/render/Camera.h"
#include "engine/ui/UILabel.h"
#include "ui/LanguageCode.h"
#include "ui/Translations.h"
#include "ui/UILabelSkin.h"

// Both bounds are tested before the cast, since converting a double beyond int's range is
// undefined. The fraction is dropped: 12.9 gives 12, -3 gives 0 and 5e9 gives 1000000.
int UILabelNews::IntervalSeconds(double seconds) {
    return seconds > 1e6 ? 1000000 : seconds < 0.0 ? 0 : static_cast<int>(seconds);
}

std::optional<UILabelNews::NewsRespond> UILabelNews::ReadReply(const std::string& body) {
    if (body.size() > kMaxBody) {
        Debug::LogWarning("news error reply over " + std::to_string(kMaxBody) + " bytes");
        return std::nullopt;
    }
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) {
        Debug::LogWarning("news error the reply is not a JSON object");
        return std::nullopt;
    }
    NewsRespond reply;
    // A missing or null field keeps its default; a field of the wrong kind rejects the whole
    // reply.
    const auto news = j.find("News");
    if (news != j.end() && !news->is_null()) {
        if (!news->is_string()) {
            Debug::LogWarning("news error News is not a text");
            return std::nullopt;
        }
        reply.News = news->get<std::string>();
    }
    const auto next = j.find("NextUpdate");
    if (next != j.end() && !next->is_null()) {
        if (!next->is_number()) {
            Debug::LogWarning("news error NextUpdate is not a number");
            return std::nullopt;
        }
        reply.NextUpdate = IntervalSeconds(next->get<double>());
    }
    return reply;
}

std::optional<std::vector<std::string>> UILabelNews::SplitLines(const std::optional<std::string>& news) {
    if (!news) return std::nullopt;
    // Starting with one empty line means a present News never gives an empty list: an empty text
    // gives one empty line, and a trailing line feed adds an empty last line.
    std::vector<std::string> lines(1);
    for (char c : *news) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

bool UILabelNews::HasArabicLetter(const std::string& text) {
    // U+0627..U+0649 are the two-byte sequences D8 A7..D8 BF and D9 80..D9 89.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Plain char may be signed, so without the casts a byte such as 0xD8 could compare as
        // negative and never match.
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((lead == 0xD8 && next >= 0xA7 && next <= 0xBF) || (lead == 0xD9 && next >= 0x80 && next <= 0x89)) return true;
    }
    return false;
}

// A localised style goes by the language alone and lets an explicit direction stand. Any other
// style goes by the letters, and one Arabic letter sends the line toward +x even when dir is
// RightToLeft.
UILabelNews::Layout UILabelNews::LayoutFor(const std::string& text, AnimationDir dir, bool localisedStyle, bool arabicLanguage) {
    Layout layout;
    layout.leftToRight = dir == AnimationDir::LeftToRight;
    if (localisedStyle) {
        if (arabicLanguage) {
            layout.shaped = true;
            if (dir == AnimationDir::Auto) layout.leftToRight = true;
        }
    } else if (HasArabicLetter(text)) {
        layout.shaped = true;
        layout.leftToRight = true;
    }
    return layout;
}

void UILabelNews::OnCreate() {
    label_ = gameObject()->GetComponent<engine::UILabel>();
    if (!label_) label_ = gameObject()->AddComponent<engine::UILabel>();
    if (!GuiCamera) GuiCamera = gameObject()->GetComponentInParent<engine::Camera>();
    updateTimer = updateInterval;
}

void UILabelNews::OnActivated() {
    downloadingNews = false;
    updateTimer = updateInterval;
    if (!label_) label_ = gameObject()->GetComponent<engine::UILabel>();
    if (label_) label_->SetEnabled(true);
}

void UILabelNews::OnDeactivated() {
    downloadingNews = false;
    updateTimer = updateInterval;
    if (label_) label_->SetEnabled(false);
    label_ = nullptr;
}

void UILabelNews::SetText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    textIsArabic = HasArabicLetter(text);
    const bool localised = skin && (skin->FixArabic || skin->type == UILabelSkin::Type::Localization);
    const bool arabicLanguage = Translations::CurrentLanguage() == LanguageCode::AR;
    const Layout layout = LayoutFor(text, AnimationDirection, localised, arabicLanguage);
    Direction = layout.leftToRight;
    mProccesedText = layout.shaped ? QVStandardExt::UTILES::ToArabic(text) : text;
    if (!label_) return;
    label_->SetText(mProccesedText);
    if (skin) skin->AssignDataToLabel(*label_, mProccesedText, mProccesedText);
    // The range depends on the printed width, so the label needs its new text and style first, and
    // the entry edge is only known afterwards.
    MeasureRange();
    SetX(Direction ? startPos : endPos);
}

void UILabelNews::SetLineIndex(int index) {
    if (!DownLoadedList || DownLoadedList->empty()) {
        lineIndex_ = 0;
        SetText("");
        return;
    }
    const int count = static_cast<int>(DownLoadedList->size());
    // Stepping past either end wraps: with three lines, -1 gives 2 and 3 gives 0.
    if (index < 0) index = count - 1;
    else if (index >= count) index = 0;
    lineIndex_ = index;
    SetText((*DownLoadedList)[static_cast<std::size_t>(index)]);
}

void UILabelNews::OnPress(bool isPressed) {
    pressed = isPressed;
    const auto p = engine::Input::mousePosition();
    mPressPos = engine::Vector2(p.x, p.y);
}

// Stored relative to the line's travel. Scroll applies the sign of that travel again, so a
// positive velocity pushes the text toward -x in both directions.
void UILabelNews::OnSwipe(float velocity) { swipeVelocity = Direction ? -velocity : velocity; }

float UILabelNews::X() const { return transform()->position().x; }

void UILabelNews::SetX(float x) {
    engine::Vector3 p = transform()->position();
    p.x = x;
    transform()->SetPosition(p);
}

// Projects the label's width to w pixels, then turns two off-screen points back into world x at
// the label's own depth. With an 800-pixel view and a 200-pixel line they lie at -110 and 910, so
// a line centred on its position is out of sight with 10 pixels to spare.
void UILabelNews::MeasureRange() {
    if (!GuiCamera || !label_) return;
    const engine::Camera& cam = *GuiCamera;
    const engine::Vector3 at = transform()->position();
    const float worldWidth = label_->printedSize().x * transform()->lossyScale().x;
    const float w = std::fabs(cam.WorldToScreenPoint(at + engine::Vector3(worldWidth, 0.0f, 0.0f)).x - cam.WorldToScreenPoint(at).x);
    const float depth = cam.WorldToScreenPoint(at).z;
    const auto worldX = [&](float screenX) { return cam.ScreenToWorldPoint(engine::Vector3(screenX, 0.0f, depth)).x; };
    const float pixels = static_cast<float>(cam.pixelWidth());
    startPos = worldX(-0.55f * w);
    endPos = worldX(pixels + 0.55f * w);
    if (pixels > 0.0f) pixelSize = (worldX(pixels) - worldX(0.0f)) / pixels;
}

void UILabelNews::Scroll(float dt) {
    float swipeShift = 0.0f;
    if (std::fabs(swipeVelocity) > 0.1f) {
        const float slow = 50.0f * dt;
        swipeVelocity = std::fabs(swipeVelocity) <= slow ? 0.0f : swipeVelocity - std::copysign(slow, swipeVelocity);
        swipeShift = pixelSize * swipeVelocity;
    }
    MoveStack += pixelSize * dt * ScrollSpeed;
    // Movement is saved up until it exceeds stepSize pixels. At the default speed of 60 and 100
    // frames a second each frame adds 0.6 pixel, so the line moves 1.2 pixels on every second
    // frame.
    if (MoveStack > stepSize * pixelSize) {
        const float step = MoveStack + swipeShift;
        SetX(X() + (Direction ? step : -step));
        MoveStack = 0.0f;
        const bool backPastEntry = Direction ? X() < startPos : X() > endPos;
        if (backPastEntry) {
            SetX(Direction ? startPos : endPos);
            if (std::fabs(swipeVelocity) > 0.1f) {
                SetLineIndex(lineIndex_ - 1);
                // SetLineIndex puts a new text at the entry edge; swiping backwards has to bring
                // the previous line in from the far edge, so the position is set after it.
                SetX(Direction ? endPos : startPos);
            }
        }
    }
    const bool beyondFarEnd = Direction ? X() > endPos : X() < startPos;
    if (beyondFarEnd) {
        outSideCounter += dt;
        if (outSideCounter > timeToRestart) {
            outSideCounter = 0.0f;
            // Needed for a single-line list: the same text returns early from SetText and would
            // leave the line out of view.
            SetX(Direction ? startPos : endPos);
            SetLineIndex(lineIndex_ + 1);
        }
    } else {
        outSideCounter = 0.0f;
    }
}

void UILabelNews::OnFrame() {
    const float dt = engine::Time::deltaTime();
    // While held, the line follows the pointer, and neither scrolling nor the poll timer advances.
    if (pressed) {
        const auto p = engine::Input::mousePosition();
        SetX(X() + (p.x - mPressPos.x) * pixelSize);
        mPressPos = engine::Vector2(p.x, p.y);
        return;
    }
    Scroll(dt);
    if (downloadingNews) return;
    updateTimer += dt;
    if (updateTimer >= updateInterval) {
        downloadingNews = true;
        StartRoutine(Download());
    }
}

void UILabelNews::Apply(const std::string& body) {
    if (loadingTextGO) {
        engine::Destroy(loadingTextGO.get());
        loadingTextGO = nullptr;
    }
    // An unchanged reply leaves the line where it is. The body is remembered only once it parses,
    // so a bad one is read and logged again at each poll.
    if (body == DownLoadedText) return;
    const auto reply = ReadReply(body);
    if (!reply) return;
    DownLoadedText = body;
    DownLoadedList = SplitLines(reply->News);
    SetLineIndex(0);
    updateInterval = static_cast<float>(reply->NextUpdate);
}

engine::Routine UILabelNews::Download() {
    engine::WebForm form;
    form.AddField("language", LanguageName(Translations::CurrentLanguage()));
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::InformationServer() + "get_news.jsp", form);
    request->SetMaxBodyBytes(kMaxBody);
    co_await request->Send();
    if (!request->error().empty()) Debug::LogWarning("news error " + request->error());
    else if (request->text().empty()) Debug::LogWarning("news error Unexpected unswer from server!");
    else Apply(request->text());
    // Reached after failures too, which keep the old lines; the interval is counted from the end
    // of the request.
    downloadingNews = false;
    updateTimer = 0.0f;
}
