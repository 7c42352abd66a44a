/*
 * Fills the upload form from two sources: "user" comes from the profile passed in, while token,
 * name, "guid" and bundle are read from shared settings at the moment of the call.
 */
#include "profile/GameDataForm.h"

#include "core/ConfigFile.h"
#include "core/GameConfig.h"
#include "profile/GameData.h"
#include "profile/ProfileServices.h"

engine::WebForm GameDataForm::Build(const GameData& profile, int version) {
    engine::WebForm form;
    form.AddField("user", profile.Guid());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("userName", ProfileServices::GetProfileString("playerName", ""));
    form.AddField("guid", ProfileServices::GetProfileString("GUI", ""));
    form.AddField("version", version);
    form.AddField("bundle", GameConfig::bundleIdentifier());
    return form;
}
