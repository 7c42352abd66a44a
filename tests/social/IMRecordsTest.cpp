/*
 * Checks the inbox records as text and one contact's messages on disk. Records are written as JSON
 * and come back through ReadIMRecord(), which gives no value for anything unreadable; IMFrame
 * splits the "type:record" text they travel in, and Encrypt turns one into a line for the file.
 * The ContactFixture tests save messages to a file named after the user and the friend, then load
 * them again. The user id is set first, since the file name and the unread count both depend on
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "social/Encrypt.h"
#include "social/IMRecords.h"
#include "social/IMResponeFriend.h"
#include "support/EngineFixture.h"

// Key order, spellings such as "recieverId" and nulls are all part of the expected text. An unset
// field is written as null, while one set to "" stays "". The login's version and the message's
// shortMessage appear without being set here.
TEST(IMRecords, GoldenTexts) {
    IMLogin login;
    login.userID = "u1";
    login.name = "Ann";
    login.token = "tok";
    login.bundle = "com.tavrosk.brimhalt";
    EXPECT_EQ(WriteIMRecord(login), R"({"userID":"u1","name":"Ann","token":"tok","bundle":"com.tavrosk.brimhalt","version":1})");

    IMInvitation inv;
    inv.senderId = "u1";
    inv.senderName = "Ann";
    inv.recieverId = "u2";
    inv.recieverName = "Bob";
    inv.roomId = "room";
    inv.roomPassword = "";
    EXPECT_EQ(inv.ToJson(),
              R"({"time":null,"senderId":"u1","senderName":"Ann","recieverId":"u2","recieverName":"Bob","roomId":"room","roomPassword":""})");

    IMMessage m;
    m.name = "Ann";
    m.to = "u2";
    m.toName = "Bob";
    m.message = "hello";
    EXPECT_EQ(m.ToString(),
              R"({"shortMessage":"hello","time":null,"userID":null,"name":"Ann","to":"u2","toName":"Bob","message":"hello"})");
    IMClubInvitation club;
    club.recieverId = 42;
    EXPECT_NE(club.ToJson().find(R"("recieverId":42)"), std::string::npos);
}

TEST(IMRecords, ReadingTable) {
    struct Case {
        const char* json;
        bool readable;
        int status;
        Text name;
    };
    // Missing and null fields take their defaults and unknown keys are skipped, but one value of
    // the wrong type refuses the whole record: "4" is not turned into 4, nor 1 into true. The two
    // large numbers lie one beyond each end of the 32-bit range.
    const Case cases[] = {
        {R"({})", true, 0, std::nullopt},
        {R"({"status":null,"name":null})", true, 0, std::nullopt},
        {R"({"status":4,"name":"A","unknown":[1,2],"isUnknown":true})", true, 4, "A"},
        {R"({"status":"4"})", false, 0, std::nullopt},
        {R"({"name":5})", false, 0, std::nullopt},
        {R"({"isOnline":1})", false, 0, std::nullopt},
        {R"({"status":2147483648})", false, 0, std::nullopt},
        {R"({"status":-2147483649})", false, 0, std::nullopt},
        {R"({"status":1.5})", false, 0, std::nullopt},
        {R"({"status":-1})", true, -1, std::nullopt},
        {R"([1])", false, 0, std::nullopt},
        {R"(not json)", false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto f = ReadIMRecord<IMResponeFriend>(c.json);
        ASSERT_EQ(f.has_value(), c.readable) << c.json;
        if (!f) continue;
        EXPECT_EQ(f->status, c.status) << c.json;
        EXPECT_EQ(f->name, c.name) << c.json;
    }
    EXPECT_FALSE(ReadIMRecord<IMResponeFriends>(R"({"friends":[{"status":"x"}]})"));
    EXPECT_FALSE(ReadIMRecord<IMResponeFriends>(R"({"friends":{}})"));
    // A missing friends list reads as empty, while missing messages or news stay without a value,
    // so a caller can tell a missing list from an empty one.
    EXPECT_TRUE(ReadIMRecord<IMResponeFriends>(R"({})")->friends.empty());
    EXPECT_FALSE(ReadIMRecord<IMResponeMessages>(R"({})")->messages.has_value());
    EXPECT_FALSE(ReadIMRecord<IMResponeNews>(R"({"news":null})")->news.has_value());
}

TEST(IMRecords, ShortMessageCountsUtf16Units) {
    EXPECT_EQ(ShortMessage(std::nullopt), std::nullopt);
    EXPECT_EQ(ShortMessage(std::string(15, 'a')), std::string(15, 'a'));
    EXPECT_EQ(ShortMessage(std::string(16, 'a')), std::string(15, 'a') + "...");
    // 14 units, then a pair (units 15 and 16): the pair is left out whole.
    const std::string pair = "\xF0\x9F\x98\x80";
    EXPECT_EQ(ShortMessage(std::string(14, 'a') + pair + "b"), std::string(14, 'a') + "...");
    // 13 units and a pair make exactly 15, so the pair fits and only the "b", unit 16, is cut.
    EXPECT_EQ(ShortMessage(std::string(13, 'a') + pair + "b"), std::string(13, 'a') + pair + "...");
    EXPECT_EQ(ShortMessage(std::string(15, 'a') + "\xC3\xA9"), std::string(15, 'a') + "...");
}

TEST(IMRecords, TimesParseOnceAndBadTimesReadZero) {
    IMMessage m;
    m.time = "1700000000123";
    EXPECT_EQ(m.timeInLong(), 1700000000123);
    // The first call keeps its result, so a later change of time is not seen; time has to be set
    // before timeInLong() is first called.
    m.time = "5";
    EXPECT_EQ(m.timeInLong(), 1700000000123);
    // The whole text must be a number: a trailing letter, a leading space or a lone sign gives 0,
    // and so do 20 digits, which do not fit in 64 bits.
    for (const char* bad : {"", "12a", "99999999999999999999", " 1", "-"}) EXPECT_EQ(ParseIMTime(std::string(bad)), 0) << bad;
    EXPECT_EQ(ParseIMTime(std::nullopt), 0);
}

TEST(IMRecords, FrameSplitAndRedaction) {
    // The split is at the first colon only; those inside the JSON belong to the record.
    auto f = IMFrame::Split(R"(IMMessage:{"message":"a:b"})");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->type, "IMMessage");
    EXPECT_EQ(f->record, R"({"message":"a:b"})");
    EXPECT_FALSE(IMFrame::Split("IMWelcome"));
    const std::string login = R"(IMLogin:{"userID":"u","token":"SECRET1"})";
    EXPECT_EQ(RedactFrame(login).find("SECRET1"), std::string::npos);
    // The JSON lacks its closing brace: the password must be hidden even in a record that cannot
    // be parsed.
    EXPECT_EQ(RedactFrame(R"(IMInvitation:{"roomPassword":"SECRET2")").find("SECRET2"), std::string::npos);
    EXPECT_EQ(RedactFrame(R"(IMDevicePushToken:{"deviceToken":"SECRET3"})").find("SECRET3"), std::string::npos);
    EXPECT_EQ(RedactFrame(R"(IMMessage:{"message":"hi"})"), R"(IMMessage:{"message":"hi"})");
}

TEST(IMRecords, EncryptRoundTrip) {
    for (std::string s : {"", "a", "h\xC3\xA9llo\nworld", "{\"k\":1}"}) EXPECT_EQ(Encrypt::DecryptString(Encrypt::EncryptString(s)), s);
    // Plain Base64, so even a text with line breaks fits on one line of the message file.
    EXPECT_EQ(Encrypt::EncryptString("abc"), "YWJj");
    EXPECT_FALSE(Encrypt::TryDecryptString("Y*=="));
}

class ContactFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConfigFile::SetUserId("me");
    }
    static IMMessage Msg(const std::string& time, const std::string& from, const std::string& text = "t") {
        IMMessage m;
        m.time = time;
        m.userID = from;
        m.to = "x";
        m.message = text;
        return m;
    }
    static std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

TEST_F(ContactFixture, DerivedValuesOverStatuses) {
    // The checks name the values 0 to 7. A status outside them, -1 or 8, belongs to no group, yet
    // its notifications count as enabled, since only 7 turns them off.
    for (int s = -1; s <= 8; ++s) {
        IMResponeFriend f;
        f.status = s;
        EXPECT_EQ(f.canSendFriendRequest(), s == 0 || s == 3 || s == 6) << s;
        EXPECT_EQ(f.isFriend(), s == 2 || s == 5) << s;
        EXPECT_EQ(f.isBlocked(), s == 7) << s;
        EXPECT_EQ(f.isUnknown(), s == 0) << s;
        EXPECT_EQ(f.isFriendRequestPending(), s == 1) << s;
        EXPECT_EQ(f.isFriendRequestReceived(), s == 4) << s;
        EXPECT_EQ(f.isNotificationEnabled(), s != 7) << s;
    }
}

TEST_F(ContactFixture, FileNamesDropColonsAndNeverLeaveTheFolder) {
    ConfigFile::SetUserId("x:y");
    IMResponeFriend f;
    f.friendID = "a:b";
    EXPECT_EQ(f.msgsFileName(), "PM_xy-ab.txt");
    // Colons are dropped, but slashes, backslashes and control characters each become "_". The
    // dots stay; without a separator they no longer name a parent folder.
    f.friendID = "../../etc/passwd";
    EXPECT_EQ(f.msgsFileName(), "PM_xy-.._.._etc_passwd.txt");
    f.friendID = std::string("a\\b\n\x01");
    EXPECT_EQ(f.msgsFileName(), "PM_xy-a_b__.txt");
    ConfigFile::SetUserId("p/q");
    f.friendID = "c";
    EXPECT_EQ(f.msgsFileName(), "PM_p_q-c.txt");
    EXPECT_EQ(std::filesystem::path(f.msgsFilePath()).parent_path(),
              std::filesystem::path(ConfigFile::PrivateMessagesSavePath()).parent_path());
}

TEST_F(ContactFixture, SavedMessageGivesEmptyLineAndBase64LineAndLoadsBack) {
    IMResponeFriend f;
    f.friendID = "bob";
    EXPECT_EQ(f.lastNewMsgTime(), "0");
    EXPECT_EQ(f.UnReadMessageCount(), 0);
    f.SaveNewMessages({Msg("100", "bob", "hi")});
    const auto lines = Lines(f.msgsFilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(Encrypt::DecryptString(lines[1]).rfind(R"({"shortMessage":"hi","time":"100")", 0), 0u);
    EXPECT_EQ(f.lastWriteTime(), "100");

    IMResponeFriend again;
    again.friendID = "bob";
    const auto& loaded = again.LoadOldMessages();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].message, "hi");
    EXPECT_EQ(loaded[0].time, "100");
}

TEST_F(ContactFixture, TornLastLineAndBadLinesAreSkipped) {
    IMResponeFriend f;
    f.friendID = "bob";
    f.SaveNewMessages({Msg("100", "bob", "one")});
    {
        std::ofstream out(f.msgsFilePath(), std::ios::app | std::ios::binary);
        // The 10 bytes encode to 16 characters; cut to 7 they are not whole groups of four and
        // cannot be decoded.
        out << "@@not-base64@@\n" << Encrypt::EncryptString("{\"time\":5}").substr(0, 7);   // torn, no line end
    }
    IMResponeFriend g;
    g.friendID = "bob";
    // This save has to begin on a line of its own; run on from the torn 7 characters, "two" would
    // be lost with them.
    g.SaveNewMessages({Msg("200", "bob", "two")});
    IMResponeFriend h;
    h.friendID = "bob";
    const auto& loaded = h.LoadOldMessages();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].message, "one");
    EXPECT_EQ(loaded[1].message, "two");
}

TEST_F(ContactFixture, OwnMessagesWithSuffixAreNeverUnread) {
    IMResponeFriend f;
    f.friendID = "bob";
    f.readTime = "100";
    // Of the times after 100 only 150 counts: 160 and 170 come from the user, once with a suffix
    // after the id and once without. The last time, 170, includes own messages, so setting
    // readTime to it leaves nothing unread.
    f.SaveNewMessages({Msg("90", "bob"), Msg("150", "bob"), Msg("160", "me_#$_com.tavrosk.brimhalt"), Msg("170", "me")});
    EXPECT_EQ(f.lastNewMsgTime(), "170");
    EXPECT_EQ(f.UnReadMessageCount(), 1);
    f.readTime = f.lastNewMsgTime();
    EXPECT_EQ(f.UnReadMessageCount(), 0);
}

TEST_F(ContactFixture, RemoveLocalDataDeletesTheFileAndStartsAnew) {
    IMResponeFriend f;
    f.friendID = "bob";
    f.SaveNewMessages({Msg("100", "bob")});
    f.RemoveLocalData();
    EXPECT_FALSE(std::filesystem::exists(f.msgsFilePath()));
    // The state in memory has to go with the file: the same object must now report no messages and
    // write a fresh file.
    EXPECT_EQ(f.lastWriteTime(), "0");
    EXPECT_TRUE(f.LoadOldMessages().empty());
    f.SaveNewMessages({Msg("300", "bob", "new")});
    const auto lines = Lines(f.msgsFilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "");
}
