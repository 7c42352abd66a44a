#pragma once
// A fresh data folder with its database open, for tests of endpoint groups through a router.
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/StateStore.h"

struct RouterState {
    RouterState() {
        std::string error;
        EXPECT_TRUE(files.Prepare());
        EXPECT_TRUE(db.Open(files.PathOf(devserver::Database::FileName()), error)) << error;
    }
    // The groups' default rows, as the server stores them on start.
    void StoreDefaults() {
        for (const auto& defaults : state.defaults) EXPECT_TRUE(db.Write([&] { return defaults(db); }));
    }

    TempDir dir;
    devserver::StateStore files{dir.File("devserver")};
    devserver::Database db;
    devserver::ServerState state{files, db, {}};
};
