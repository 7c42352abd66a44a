#pragma once
// The garage's news strip: one line at a time scrolls across the screen, the lines fetched
// from the information server ("get_news.jsp") at the interval its reply asks for. The
// player holds it to drag it.
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector2.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
class UILabel;
}
class UILabelSkin;

class UILabelNews : public engine::Behaviour {
public:
    enum class AnimationDir { Auto = 0, RightToLeft = 1, LeftToRight = 2 };

    struct NewsRespond {
        std::optional<std::string> News;   // none when the reply lacks it
        int NextUpdate = 0;
        std::string Error;
    };
    static constexpr std::size_t kMaxBody = 256 * 1024;

    // A reply's "NextUpdate" seconds as the pollers keep them: within 0 .. 1,000,000.
    static int IntervalSeconds(double seconds);
    // A reply body as a record: none (logged) unless it is a JSON object of the right kinds.
    static std::optional<NewsRespond> ReadReply(const std::string& body);
    // The lines of a reply's News: split at line feeds; none when News is absent.
    static std::optional<std::vector<std::string>> SplitLines(const std::optional<std::string>& news);
    // At least one letter from U+0627 to U+0649.
    static bool HasArabicLetter(const std::string& text);
    // Whether a line moves toward +x, and whether it is shaped, for a style and language.
    struct Layout {
        bool leftToRight = false;
        bool shaped = false;
    };
    static Layout LayoutFor(const std::string& text, AnimationDir dir, bool localisedStyle, bool arabicLanguage);

    std::optional<std::vector<std::string>> DownLoadedList;
    std::string DownLoadedText;
    engine::Ref<engine::GameObject> loadingTextGO;
    bool textIsArabic = false;
    const UILabelSkin* skin = nullptr;
    float startPos = 0.0f, endPos = 1.0f;
    float stepSize = 1.0f;
    std::string mProccesedText;
    float ScrollSpeed = 60.0f;
    float outSideCounter = 0.0f;
    float timeToRestart = 0.5f;
    float updateTimer = 0.0f, updateInterval = 5.0f;
    engine::Ref<engine::Camera> GuiCamera;
    AnimationDir AnimationDirection = AnimationDir::Auto;
    bool Direction = false;
    float swipeVelocity = 0.0f;
    bool pressed = false;
    bool downloadingNews = false;
    float pixelSize = 0.001f;
    float MoveStack = 0.0f;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    int LineIndex() const { return lineIndex_; }
    void SetLineIndex(int index);
    void OnPress(bool isPressed);
    void OnSwipe(float velocity);
    engine::UILabel* label() const { return label_.get(); }

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    engine::Routine Download();
    void Apply(const std::string& body);
    void MeasureRange();
    float X() const;
    void SetX(float x);
    void Scroll(float dt);

    std::string text_;
    int lineIndex_ = 0;
    engine::Vector2 mPressPos;
    engine::Ref<engine::UILabel> label_;
};
