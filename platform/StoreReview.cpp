#include "platform/StoreReview.h"

#include <utility>

#include "core/ConfigFile.h"
#include "platform/UrlOpener.h"

namespace platform {
namespace {

struct ReviewState {
    bool shown = false;
    std::string title, message;
    int asked = 0;
    std::function<void()> presenter;
};

ReviewState& S() {
    static ReviewState s;
    return s;
}

} // namespace

void StoreReview::Ask(const std::string& title, const std::string& message) {
    ReviewState& s = S();
    s.shown = true;
    s.title = title;
    s.message = message;
    ++s.asked;
    if (s.presenter) s.presenter();
}

bool StoreReview::IsShown() { return S().shown; }
std::string StoreReview::Title() { return S().title; }
std::string StoreReview::Message() { return S().message; }
int StoreReview::AskedCount() { return S().asked; }

void StoreReview::Rate() {
    if (!S().shown) return;
    S().shown = false;
    UrlOpener::OpenURL(ConfigFile::GooglePlayUrl);
}

void StoreReview::Later() { S().shown = false; }

void StoreReview::SetPresenter(std::function<void()> presenter) { S().presenter = std::move(presenter); }

void StoreReview::ResetForTests() {
    auto presenter = std::move(S().presenter);
    S() = ReviewState{};
    S().presenter = std::move(presenter);
}

} // namespace platform
