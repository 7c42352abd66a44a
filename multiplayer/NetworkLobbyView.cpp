/*
 * Hands out the lobby object's network view, adding one with the fixed id, group 0 and the
 * Controller rules when there is none.
 */
#include "engine/GameObject.h"
#include "multiplayer/CallRules.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/NetworkView.h"

platform::NetworkView& NetworkLobby::View() {
    if (auto* view = gameObject()->GetComponent<platform::NetworkView>()) return *view;
    auto* view = gameObject()->AddComponent<platform::NetworkView>();
    view->view.viewId = kViewId;
    view->view.group = 0;
    CallRules::Apply(view->view, CallRules::ViewKind::Controller);
    return *view;
}
