#pragma once
// The career menu's score panel: the older leaderboard with its four filters, opened by the
// "Scores" tab in place of the menu's body.

namespace engine {
class GameObject;
}
class UIRadioButton;

namespace content {

struct CareerScores {
    engine::GameObject* panel = nullptr;
    UIRadioButton* close = nullptr;   // activating it closes the panel
};

// Builds the tab and the panel under root; the panel hides body while open.
CareerScores BuildCareerScoresPanel(engine::GameObject* root, engine::GameObject* body);

// Registers the panel's row template "leaderBoardLabel".
void RegisterCareerScoreRow();

} // namespace content
