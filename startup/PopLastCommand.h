#pragma once
// The back button: undoes the newest command on the stack, or leaves for the garage.
#include "engine/Event.h"
#include "engine/Scene.h"
#include "startup/Command.h"

class PopLastCommand : public Command {
public:
    void Do() override;
    void UnDo() override {}
    void _OnSceneReady() override {}
    void OnDone() override {}
    void OnUndoDone() override {}
    Command* Clone() override;
    void OnPress(bool isPressed) override;
    // After a load on the iPhone: hides the button's pictures when there is nothing to undo.
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::EventToken sceneLoadedToken_;
};
