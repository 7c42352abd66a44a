#pragma once
// Remembered answers: a checkbox beside a dialog's buttons whose state is stored under its
// key whenever one of the buttons is pressed. Kept for the run, not persisted.
#include <map>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class UICheckbox;
}

class DontAskAgain : public engine::Behaviour {
public:
    DontAskAgain();
    DontAskAgain(const DontAskAgain& other);

    static std::map<std::string, bool> DontAskAgainList;

    std::string key;
    bool dontAsk = false;
    engine::Ref<engine::UICheckbox> checkBox;

    void OnCheckBoxClicked(bool isChecked);
    void Save();

protected:
    void OnStart() override;

private:
    engine::EventToken checkToken_;
};

// On a dialog button: saves the first active remembered answer beside it.
class SaveDontAskAgainValue : public engine::Behaviour {
public:
    void Save();
};
