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

// When each player's stored fuel last changed (epoch milliseconds); a row without one counts
// from the next upload.
const char* const kFuelChangeTime = R"sql(
ALTER TABLE game_totals ADD COLUMN fuel_changed_ms INTEGER;
)sql";

} // namespace

const std::vector<const char*>& SchemaMigrations() {
    static const std::vector<const char*> migrations = {kFirstSchema, kDeviceRecords, kCoinVideoDays, kRewards, kFuelChangeTime};
    return migrations;
}

} // namespace devserver
