#include "race_view/cameras/Director.h"

bool Director::IsVisible = false;
engine::Ref<Director> Director::instance;

void Director::Open() { IsVisible = true; }

void Director::Close() { IsVisible = false; }

void Director::OnCreate() { instance = this; }

void Director::OnDestroyed() {
    if (instance.get() != this) return;
    instance = nullptr;
    IsVisible = false;
}
