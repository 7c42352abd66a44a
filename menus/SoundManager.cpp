#include "menus/SoundManager.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

engine::Ref<SoundManager> SoundManager::instance;

void SoundManager::OnCreate() { instance = this; }

void SoundManager::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void SoundManager::StopAllAudio() {
    queue.clear();
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->loop = false;
    source->Stop();
    source->clip = nullptr;
}
