#include "social/MyClub.h"

#include "engine/GameObject.h"

engine::Ref<MyClub> MyClub::instance_;

MyClub* MyClub::instance() { return instance_.get(); }

void MyClub::OnCreate() { instance_ = this; }

void MyClub::OnDestroyed() {
    if (instance_.get() == this) instance_ = nullptr;
}

bool MyClub::IsShown() const { return gameObject()->activeInHierarchy(); }

void MyClub::ReloadLeaderboard() { ++leaderboardReloads; }
