#include "tools/devserver/Schema.h"

namespace devserver {

namespace {

// 1: everything the stand-in kept in whole JSON files before.
const char* const kFirstSchema = R"sql(
CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE purses (
    player TEXT PRIMARY KEY,
    coins INTEGER NOT NULL,
    gems INTEGER NOT NULL,
    nos INTEGER NOT NULL,
    smoke INTEGER NOT NULL,
    effect INTEGER NOT NULL
);
CREATE TABLE owned_products (
    player TEXT NOT NULL REFERENCES purses(player) ON DELETE CASCADE,
    product_id TEXT NOT NULL,
    message TEXT NOT NULL,
    status INTEGER NOT NULL,
    PRIMARY KEY (player, product_id)
);
CREATE TABLE game_totals (
    player TEXT PRIMARY KEY,
    totals TEXT NOT NULL
);
CREATE TABLE player_names (
    player TEXT PRIMARY KEY,
    name TEXT NOT NULL
);
CREATE TABLE verified_ids (
    platform_id TEXT PRIMARY KEY,
    game_id TEXT NOT NULL
);
CREATE TABLE backup_pairs (
    player TEXT NOT NULL,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player, key)
);
CREATE TABLE shared_replays (
    player TEXT NOT NULL,
    crc TEXT NOT NULL,
    file TEXT NOT NULL,
    PRIMARY KEY (player, crc)
);
CREATE TABLE score_pages (
    game TEXT PRIMARY KEY,
    header TEXT NOT NULL
);
CREATE TABLE boards (
    game TEXT NOT NULL REFERENCES score_pages(game) ON DELETE CASCADE,
    board TEXT NOT NULL,
    PRIMARY KEY (game, board)
);
CREATE TABLE scores (
    game TEXT NOT NULL,
    board TEXT NOT NULL,
    period TEXT NOT NULL,
    player TEXT NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    facebook_id TEXT NOT NULL,
    country_code TEXT NOT NULL,
    PRIMARY KEY (game, board, period, player),
    FOREIGN KEY (game, board) REFERENCES boards(game, board) ON DELETE CASCADE
);
CREATE INDEX scores_by_rank ON scores (game, board, period, score DESC);
CREATE TABLE profiles (
    player TEXT PRIMARY KEY,
    record TEXT NOT NULL
);
CREATE TABLE inbox_users (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    country TEXT NOT NULL,
    level INTEGER NOT NULL,
    image_url TEXT NOT NULL,
    notification_setting INTEGER NOT NULL
);
CREATE TABLE inbox_news_read (
    user TEXT NOT NULL REFERENCES inbox_users(id) ON DELETE CASCADE,
    news_id TEXT NOT NULL,
    PRIMARY KEY (user, news_id)
);
CREATE TABLE inbox_contacts (
    user TEXT NOT NULL,
    contact TEXT NOT NULL,
    status INTEGER NOT NULL,
    read_time TEXT NOT NULL,
    delete_time TEXT NOT NULL,
    is_mute INTEGER NOT NULL,
    PRIMARY KEY (user, contact)
);
CREATE TABLE inbox_messages (
    id INTEGER PRIMARY KEY,
    record TEXT NOT NULL
);
)sql";

// 2: the device pages' records, kept in record files before. Fields are a post's
// [[name, value], ...] as JSON text; each kind keeps its newest rows.
const char* const kDeviceRecords = R"sql(
CREATE TABLE install_runs (
    id INTEGER PRIMARY KEY,
    fields TEXT NOT NULL
);
CREATE TABLE statistics (
    id INTEGER PRIMARY KEY,
    page TEXT NOT NULL,
    fields TEXT NOT NULL
);
CREATE TABLE crash_reports (
    id INTEGER PRIMARY KEY,
    fields TEXT NOT NULL
);
CREATE TABLE push_devices (
    token TEXT PRIMARY KEY,
    device TEXT NOT NULL,
    bundle TEXT NOT NULL,
    UNIQUE (device, bundle)
);
CREATE TABLE push_topics (
    token TEXT NOT NULL REFERENCES push_devices(token) ON DELETE CASCADE,
    topic TEXT NOT NULL,
    PRIMARY KEY (token, topic)
);
CREATE TABLE push_pending (
    id INTEGER PRIMARY KEY,
    token TEXT NOT NULL,
    message_id TEXT NOT NULL,
    title TEXT NOT NULL,
    body TEXT NOT NULL,
    data TEXT NOT NULL
);
CREATE INDEX push_pending_by_token ON push_pending (token, id);
)sql";

// Coin videos per player and UTC day.
const char* const kCoinVideoDays = R"sql(
CREATE TABLE coin_video_days (
    player TEXT NOT NULL,
    day INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (player, day)
);
)sql";

// Pending rewards (ids never reused, so a claimed id stays refused), the claims, the
// days each player was seen with the day's daily reward and experience, and when each
// offer was first served.
const char* const kRewards = R"sql(
CREATE TABLE reward_players (
    player TEXT PRIMARY KEY
);
CREATE TABLE pending_rewards (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    player TEXT NOT NULL,
    record TEXT NOT NULL
);
CREATE INDEX pending_rewards_by_player ON pending_rewards (player, id);
CREATE TABLE claimed_rewards (
    id INTEGER PRIMARY KEY,
    player TEXT NOT NULL,
    product TEXT NOT NULL
);
CREATE TABLE reward_days (
    player TEXT NOT NULL,
    day INTEGER NOT NULL,
    month TEXT NOT NULL,
    daily_given INTEGER NOT NULL DEFAULT 0,
    xp_given INTEGER NOT NULL DEFAULT 0,
    xp INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (player, day)
);
CREATE TABLE offer_starts (
    offer_id TEXT PRIMARY KEY,
    start_ms INTEGER NOT NULL
);
)sql";

// Clubs: one owned club a player and one club a player; names unique ignoring case. A
// club's members, join requests and event go with it.
const char* const kClubs = R"sql(
CREATE TABLE clubs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    title TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    password TEXT NOT NULL DEFAULT '',
    owner TEXT NOT NULL UNIQUE,
    owner_profile TEXT NOT NULL,
    country TEXT NOT NULL DEFAULT '',
    is_public INTEGER NOT NULL,
    has_image INTEGER NOT NULL DEFAULT 0,
    creation_time INTEGER NOT NULL,
    update_time INTEGER NOT NULL
);
CREATE TABLE club_members (
    player TEXT PRIMARY KEY,
    club INTEGER NOT NULL REFERENCES clubs (id) ON DELETE CASCADE,
    profile TEXT NOT NULL,
    name TEXT NOT NULL,
    joined INTEGER NOT NULL
);
CREATE INDEX club_members_by_club ON club_members (club, joined);
CREATE TABLE club_join_requests (
    club INTEGER NOT NULL REFERENCES clubs (id) ON DELETE CASCADE,
    player TEXT NOT NULL,
    record TEXT NOT NULL,
    PRIMARY KEY (club, player)
);
CREATE TABLE club_events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    club INTEGER NOT NULL UNIQUE REFERENCES clubs (id) ON DELETE CASCADE,
    type INTEGER NOT NULL,
    title TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    has_image INTEGER NOT NULL DEFAULT 0,
    start INTEGER NOT NULL,
    end_time INTEGER NOT NULL,
    creation_time INTEGER NOT NULL,
    update_time INTEGER NOT NULL
);
CREATE TABLE user_reports (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    reporter TEXT NOT NULL,
    type INTEGER NOT NULL,
    target TEXT NOT NULL DEFAULT '',
    club TEXT NOT NULL DEFAULT '',
    event TEXT NOT NULL DEFAULT '',
    chat TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    time INTEGER NOT NULL
);
)sql";

// The players' uploaded avatars: the file of each, named by a digest of the player id.
const char* const kAvatars = R"sql(
CREATE TABLE player_avatars (
    player TEXT PRIMARY KEY,
    file TEXT NOT NULL
);
)sql";

// Each player's favourite replay (its files under "replays/"), keyed like the shared replays,
// and its likes, one per liker; uploads are numbered so the newer of equal likes comes first.
const char* const kFavouriteReplays = R"sql(
CREATE TABLE favourite_replays (
    player TEXT PRIMARY KEY,
    user_id TEXT NOT NULL,
    crc INTEGER NOT NULL,
    file TEXT NOT NULL,
    thumbnail TEXT NOT NULL,
    replay_name TEXT NOT NULL,
    arena_name TEXT NOT NULL,
    mode TEXT NOT NULL,
    date TEXT NOT NULL,
    period INTEGER NOT NULL,
    file_size INTEGER NOT NULL,
    user_name TEXT NOT NULL,
    uploaded INTEGER NOT NULL
);
CREATE TABLE replay_likes (
    favourite TEXT NOT NULL REFERENCES favourite_replays(player) ON DELETE CASCADE,
    liker TEXT NOT NULL,
    PRIMARY KEY (favourite, liker)
);
)sql";

// When each player's stored fuel last changed (epoch milliseconds); a row without one counts
// from the next upload.
const char* const kFuelChangeTime = R"sql(
ALTER TABLE game_totals ADD COLUMN fuel_changed_ms INTEGER;
)sql";

// The chat stand-in's channel history.
const char* const kChatLines = R"sql(
CREATE TABLE chat_lines (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    channel TEXT NOT NULL,
    code INTEGER NOT NULL,
    payload TEXT NOT NULL,
    sender TEXT NOT NULL,
    time INTEGER NOT NULL
);
CREATE INDEX chat_lines_channel ON chat_lines (channel, id);
)sql";

// The gift service: the items each player holds for giving, and the gifts sent.
const char* const kGifts = R"sql(
CREATE TABLE gift_items (
    player TEXT NOT NULL,
    item TEXT NOT NULL,
    quantity INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (player, item)
);
CREATE TABLE gifts (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    item TEXT NOT NULL,
    sender TEXT NOT NULL,
    sender_name TEXT NOT NULL DEFAULT '',
    receiver TEXT NOT NULL,
    receiver_name TEXT NOT NULL DEFAULT '',
    message TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL,
    time INTEGER NOT NULL
);
CREATE INDEX gifts_by_sender ON gifts (sender, time);
CREATE INDEX gifts_by_receiver ON gifts (receiver, time);
)sql";

// The local social network: accounts (one per device key, the current token kept only as its
// SHA-256) and the invitations sent (the last 1000).
const char* const kSocialNetwork = R"sql(
CREATE TABLE social_accounts (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    device TEXT NOT NULL UNIQUE,
    token_sha256 TEXT NOT NULL,
    score INTEGER
);
CREATE INDEX social_accounts_by_token ON social_accounts (token_sha256);
CREATE TABLE social_requests (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sender TEXT NOT NULL,
    message TEXT NOT NULL,
    title TEXT NOT NULL,
    data TEXT NOT NULL,
    recipients TEXT NOT NULL,
    time INTEGER NOT NULL
);
)sql";

// The support chat: each player's messages and the support's answers, and how many of them
// the player's client was sent.
const char* const kSupport = R"sql(
CREATE TABLE support_messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    player TEXT NOT NULL,
    message TEXT NOT NULL,
    time INTEGER NOT NULL,
    admin_name TEXT NOT NULL DEFAULT ''
);
CREATE INDEX support_messages_player ON support_messages (player, id);
CREATE TABLE support_delivered (
    player TEXT PRIMARY KEY,
    delivered INTEGER NOT NULL DEFAULT 0
);
)sql";

} // namespace

const std::vector<const char*>& SchemaMigrations() {
    static const std::vector<const char*> migrations = {kFirstSchema, kDeviceRecords, kCoinVideoDays, kRewards, kClubs,
                                                        kAvatars, kFavouriteReplays, kFuelChangeTime, kChatLines, kGifts,
                                                        kSupport, kSocialNetwork};
    return migrations;
}

} // namespace devserver
