/*
 * Passes a tap on the HUD to the score card through the card's static reference, so showing and
 * hiding both do nothing while no card exists.
 */
#include "race_view/hud/ScoreCardButton.h"

#include <exception>

#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "race_view/hud/ScoreCard.h"

engine::Ref<ScoreCardButton> ScoreCardButton::instance;

ScoreCardButton::ScoreCardButton() { RegisterMessage("OnClick", &ScoreCardButton::OnClick); }

void ScoreCardButton::OnCreate() { instance = this; }

void ScoreCardButton::Show() {
    try {
        if (ScoreCard* card = ScoreCard::Instance.get()) {
            card->Show();
            // Runs only after the card's Show has returned; if that throws, the exception is
            // logged and this step is skipped.
            if (RelayGUIInput* relay = RelayGUIInput::instance.get()) relay->NosOff();
        }
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void ScoreCardButton::Hide() {
    if (ScoreCard* card = ScoreCard::Instance.get()) card->Hide();
}
