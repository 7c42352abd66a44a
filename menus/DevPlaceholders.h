#pragma once
// Placeholders developer scenes carry: a test class, a second station list and a receiver of
// the chat's start and close messages.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class AudioSource; }

class TestClass {
public:
    void TestFunc();
};

class SlamJam : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> audiosrc;
    engine::Ref<engine::GameObject> speaker;
    std::string key = "SelectedSlam";
    int defaultTrack = 0;
    std::vector<std::string> audios{"dubstep"};
};

class Chatting : public engine::Behaviour {
public:
    Chatting();

    engine::Ref<engine::GameObject> chatWith;

    void StartChatting(engine::GameObject* obj);
    void CloseChatting(engine::GameObject* obj);
};
