#pragma once
// The car fixture with the session objects: "MAIN" carrying the session, and the level box.
#include "CarFixture.h"
#include "content/SessionContent.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"

class CarSessionFixture : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        GameManager::IsFullReplay = false;
        content::BuildSessionObjects();
        session = GameSession::Instance.get();
        ASSERT_NE(session, nullptr);
    }
    GameSession* session = nullptr;
};
