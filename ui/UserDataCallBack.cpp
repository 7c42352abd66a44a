/*
 * Turns a plain method call into a message, so a caller need not know which components react.
 */
#include "ui/UserDataCallBack.h"

#include "engine/GameObject.h"

UserDataCallBack::UserDataCallBack() { RegisterMessage("OnUserDataChanged", &UserDataCallBack::OnUserDataChanged); }

void UserDataCallBack::UserDataIsChanged() {
    gameObject()->SendMessage("OnUserDataChanged", engine::SendMessageOptions::DontRequireReceiver);
}
