#include "MenusFixture.h"

#include "engine/Resources.h"
#include "menus/TexturesReplacerListData.h"
#include "menus/TrackListData.h"

void MenusFixture::SetUp() {
    EngineFixture::SetUp();
    TrackListData::instance = nullptr;
    TexturesReplacerListData::instance = nullptr;
    engine::Random::SetStream(&random);
}

void MenusFixture::TearDown() {
    engine::Random::SetStream(nullptr);
    TrackListData::instance = nullptr;
    TexturesReplacerListData::instance = nullptr;
    EngineFixture::TearDown();
}
