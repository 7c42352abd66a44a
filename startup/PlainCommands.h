/*
 * Declares distinct types with empty bodies, so their behaviour is inherited whole and a change in
 * Command reaches them all. The types ending in 2 stand beside their namesakes and do not derive
 * from them.
 */
#pragma once
// Commands that add nothing to Command: each runs and undoes as a plain command.
#include "startup/Command.h"

class LoadLevelCommand : public Command {};
class LoadMenuCommand : public Command {};
class CreatePrefabCommand : public Command {};
class SendMessageCommand : public Command {};
class SetPlayerPrefCommand : public Command {};
class ShowMessageCommand : public Command {};
class ShowMessageInputOneButtonCommand : public Command {};
class ShowMessageInputOneButtonCommand2 : public Command {};
class ShowMessageInputTwoButtonsCommand : public Command {};
class ShowMessageInputTwoButtonsCommand2 : public Command {};
class ShowMessageTwoButtonsCommand : public Command {};
class ShowOKMessageCommand : public Command {};
class ShowOk_Cancel_MessageCommand : public Command {};
