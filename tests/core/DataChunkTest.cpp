/*
 * Exercises a typed key-value store whose content can be dumped as one text and loaded again with
 * Set. An entry is written as key.type.N=value=V followed by -key-, where N is 1 for strings, 2
 * for ints, 3 for floats and 4 for pictures. Setters also notify listeners, either through
 * callbacks or through messages sent by name to a game object. Many tests compare the dump, since
 * it shows keys, types, values and order at once.
 */
#include <string>
#include <vector>

#include "core/DataChunk.h"
#include "core/Debug.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/render/Texture2D.h"
#include "engine/Behaviour.h"
#include "support/EngineFixture.h"

namespace {

// Target for listeners that are addressed by method name. The names have to be registered, and
// each handler takes the type of the value it expects.
class Receiver : public engine::Behaviour {
public:
    std::vector<std::string> got;
    Receiver() {
        RegisterMessage("OnName", &Receiver::OnName);
        RegisterMessage("OnCoins", &Receiver::OnCoins);
    }
    void OnName(std::string v) { got.push_back("name " + v); }
    void OnCoins(int v) { got.push_back("coins " + std::to_string(v)); }
};

class DataChunkTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Rejected input is reported through the game log, which is silent unless this switch is
        // on.
        Debug::Enable = true;
    }
    void TearDown() override {
        Debug::Enable = false;
        EngineFixture::TearDown();
    }
};

} // namespace

TEST_F(DataChunkTest, DumpsEntriesInOrder) {
    DataChunk chunk("c", DataChunk::SaveType::SaveMemory);
    chunk.SetInt("a", 1);
    chunk.SetString("b", "x");
    EXPECT_EQ(chunk.Dump(), "a.type.2=value=1-key-b.type.1=value=x-key-");
    chunk.SetFloat("f", 2.5f);
    chunk.SetIcon("p", "2imageW1imageHAAAA");
    // A picture set from text appears in the dump exactly as it was given.
    EXPECT_EQ(chunk.Dump(), "a.type.2=value=1-key-b.type.1=value=x-key-f.type.3=value=2.5-key-p.type.4=value=2imageW1imageHAAAA-key-");
    EXPECT_TRUE(chunk.DataChanged());

    // A chunk that saves locally keeps nothing here after the same calls: the dump is empty, the
    // key is unknown and a read returns the fallback 4.
    DataChunk local("l", DataChunk::SaveType::SaveLocally);
    local.SetInt("a", 1);
    local.SetString("b", "x");
    EXPECT_EQ(local.Dump(), "");
    EXPECT_FALSE(local.HasKey("a"));
    EXPECT_EQ(local.GetInt("a", 4), 4);
}

TEST_F(DataChunkTest, ReadsItsDumpBack) {
    DataChunk chunk("c", DataChunk::SaveType::SaveMemory);
    chunk.SetInt("n", -3);
    chunk.SetFloat("f", 1.0f / 3.0f);
    // The value contains the separator itself. The piece reads s.type.1=value=a=value=b, so it
    // must be split at the first separator only for a=value=b to survive.
    chunk.SetString("s", "a=value=b");
    DataChunk copy("copy", DataChunk::SaveType::SaveMemory);
    EXPECT_TRUE(copy.Set(chunk.Dump()));
    // Dumping the copy gives identical text, so types, order and number formatting survive the
    // round trip.
    EXPECT_EQ(copy.Dump(), chunk.Dump());
    EXPECT_EQ(copy.GetInt("n"), -3);
    EXPECT_NEAR(copy.GetFloat("f"), 1.0f / 3.0f, 1e-7f);   // seven digits of text
    EXPECT_EQ(copy.GetString("s"), "a=value=b");
    EXPECT_EQ(copy.GetString("n", "d"), "d");   // typed reads do not convert
}

TEST_F(DataChunkTest, BrokenDumpsStopAtTheBrokenPiece) {
    // ok is the result expected from Set, dump is what must have been kept, and message is what
    // must have been logged.
    struct Case { std::string data; bool ok; std::string dump; std::string message; };
    // There are two kinds of trouble. An unknown type number is logged and its entry skipped, but
    // reading goes on and Set still succeeds: in the second case b is loaded after a was skipped.
    // A malformed piece or unreadable number ends the reading with false, yet earlier entries
    // stay: in the third case a is kept, b fails and c is never reached.
    const std::vector<Case> cases = {
        {"a.type.7=value=1-key-", true, "", "Profile : Unknow key type a 7"},
        {"a.type.0=value=1-key-b.type.1=value=y", true, "b.type.1=value=y-key-", "Profile : Unknow key type a Unknow"},
        {"a.type.1=value=q-key-b=value=1-key-c.type.1=value=z", false, "a.type.1=value=q-key-",
         "Profile : incorrect typed key b"},
        {"a.type.1=value=q-key-junk-key-", false, "a.type.1=value=q-key-",
         "Profile : pair key is not correct : data is a.type.1=value=q-key-junk-key-"},
        {"a.type.2=value=x-key-", false, "", "Profile : value of a is not an int : x"},
        {"a.type.3=value=1.5.5-key-", false, "", "Profile : value of a is not a float : 1.5.5"},
        {"a.type.two=value=1-key-", false, "", "Profile : type of a is not a number : two"},
    };
    for (const auto& c : cases) {
        DataChunk chunk("c", DataChunk::SaveType::SaveMemory);
        // Cleared for each case, so a message from an earlier one cannot satisfy the check.
        log.Clear();
        EXPECT_EQ(chunk.Set(c.data), c.ok) << c.data;
        EXPECT_EQ(chunk.Dump(), c.dump) << c.data;
        EXPECT_TRUE(log.Contains(c.message)) << c.data;
    }
}

TEST_F(DataChunkTest, ListenersFireOnChangesByCallback) {
    DataChunk chunk("c", DataChunk::SaveType::SaveMemory);
    std::vector<std::string> calls;
    chunk.AddValueChangeCallBack("name", [&](engine::Object*, const engine::Value& v) { calls.push_back(*v.As<std::string>()); });
    chunk.AddValueChangeCallBack("coins", [&](engine::Object*, const engine::Value& v) { calls.push_back(std::to_string(*v.As<int>())); });
    chunk.SetString("name", "x");
    chunk.SetString("name", "x");
    chunk.SetInt("coins", 5);
    chunk.SetInt("coins", 5);
    // Setting a string to the value it already has is silent, whereas setting an int notifies each
    // time, hence one x but two fives.
    EXPECT_EQ(calls, (std::vector<std::string>{"x", "5", "5"}));

    // Set replaces the listeners that Add put there, so the next change is heard only as
    // "replaced". The returned handle is what Remove needs.
    auto only = chunk.SetValueChangeCallBack("name", nullptr, [&](engine::Object*, const engine::Value&) { calls.push_back("replaced"); });
    chunk.SetString("name", "y");
    EXPECT_EQ(calls.back(), "replaced");
    chunk.Listeners("name")->Remove(only);
    chunk.SetString("name", "z");
    EXPECT_EQ(calls.back(), "replaced");
    // Four calls in total: x, 5, 5 and replaced. Setting z reached nobody.
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(DataChunkTest, ListenersFireOnChangesByNamedMessage) {
    DataChunk chunk("c", DataChunk::SaveType::SaveMemory);
    auto* receiver = engine::GameObject::Create("receiver")->AddComponent<Receiver>();
    chunk.SetValueChangeCallBack("name", receiver->gameObject(), "OnName");
    chunk.SetValueChangeCallBack("coins", receiver->gameObject(), "OnCoins");
    chunk.SetString("name", "x");
    chunk.SetString("name", "x");
    chunk.SetInt("coins", 5);
    chunk.SetInt("coins", 5);
    // The same rules hold as for callbacks: the repeated string is dropped and the repeated int is
    // delivered.
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"name x", "coins 5", "coins 5"}));
    // A clean log shows that both messages found a handler.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(DataChunkTest, DeleteKeyRemovesTheEntry) {
    DataChunk chunk("c", DataChunk::SaveType::SaveMemory);
    chunk.SetInt("a", 1);
    chunk.SetInt("b", 2);
    chunk.DeleteKey("a");
    // The message is logged, but the entry is removed all the same, and both effects are pinned.
    EXPECT_TRUE(log.Contains("not implementet"));
    EXPECT_EQ(chunk.Dump(), "b.type.2=value=2-key-");
    chunk.DeleteAll();
    EXPECT_EQ(chunk.Count(), 0u);
    EXPECT_FALSE(chunk.Validate("x"));
}

TEST_F(DataChunkTest, PicturesAreKeptInTheirTextForm) {
    DataChunk chunk("c", DataChunk::SaveType::SaveMemory);
    auto picture = std::make_shared<engine::Texture2D>(2, 1);
    picture->SetPixel(1, 0, engine::Color32(200, 100, 50, 255));
    std::shared_ptr<engine::Texture2D> heard;
    chunk.AddValueChangeCallBack("p", [&](engine::Object*, const engine::Value& v) {
        // The value holds a shared pointer to the texture, so the listener has to ask for exactly
        // that type.
        if (auto* p = v.As<std::shared_ptr<engine::Texture2D>>()) heard = *p;
    });
    chunk.SetIcon("p", picture);
    // The listener receives the very object that was set, not one rebuilt from text.
    EXPECT_EQ(heard, picture);
    const std::string text = QVStandardExt::UTILES::getStringData(*picture);
    EXPECT_EQ(chunk.Dump(), "p.type.4=value=" + text + "-key-");
    const auto back = chunk.GetIcon("p");
    EXPECT_EQ(back->width(), 2);
    // The picture was rebuilt from its text, and an exact match means the colour channels lose
    // nothing on the way.
    EXPECT_EQ(engine::Color32(back->GetPixel(1, 0)), engine::Color32(200, 100, 50, 255));

    // For an unknown key without a fallback the answer is a 2 by 2 placeholder, not null.
    EXPECT_EQ(chunk.GetIcon("none")->width(), 2);
    EXPECT_EQ(chunk.GetIcon("none")->height(), 2);
    auto fallback = std::make_shared<engine::Texture2D>(5, 5);
    EXPECT_EQ(chunk.GetIcon("none", fallback), fallback);
    // A stored picture wins over the fallback.
    EXPECT_NE(chunk.GetIcon("p", fallback), fallback);
}
