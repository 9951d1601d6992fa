// The fixture of a mode's notification handler tests: the handler with a fake room and a fake table, and the
// replies and pushes handed to it as the connection hands them on.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"

namespace tabletest {

using Log = std::vector<std::string>;

// A reply by its wait id and result, and what the table and the room heard of it.
struct ReplyCase {
    int waitId, result;
    std::vector<char> body;
    Log table, room;
};

// A push by its id, and what the table and the room heard of it.
struct PushCase {
    int id;
    std::vector<char> body;
    Log table, room;
};

// Each test starts at the table (the room open below it); both scenes are unset again at its end.
template <typename Notify, typename Room, typename Table>
class NotifyFixture : public ::testing::Test {
protected:
    using Bytes = std::vector<char>;

    void SetUp() override { atTable(); }
    void TearDown() override {
        notify->SetGameScene(nullptr);
        notify->SetRoomScene(nullptr);
        eng::AutoreleasePool::current().drain();
    }
    void atTable() {
        notify->SetRoomScene(&room);
        notify->SetGameScene(&table);
    }
    void inRoom() {
        notify->SetGameScene(nullptr);
        notify->SetRoomScene(&room);
    }
    void clear() {
        room.log.clear();
        table.log.clear();
    }
    void reply(int waitId, int result, const Bytes& body = {}) {
        Bytes copy = body;
        notify->OnNotifyResponse(waitId, result, copy.empty() ? nullptr : copy.data(),
                                 static_cast<int>(copy.size()));
    }
    void push(int id, const Bytes& body) {
        Bytes copy = body;
        notify->OnNotifyReceived(id, copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()),
                                 true);
    }

    // Each reply handed on at the table; the damaged bodies' log lines are kept out of the test's output.
    template <std::size_t N>
    void expectReplies(const ReplyCase (&cases)[N]) {
        eng::LogCapture quiet;
        for (const ReplyCase& c : cases) {
            atTable();
            clear();
            reply(c.waitId, c.result, c.body);
            EXPECT_EQ(table.log, c.table) << c.waitId << " " << c.result;
            EXPECT_EQ(room.log, c.room) << c.waitId << " " << c.result;
        }
    }
    // Each push handed on with the scenes as they stand.
    template <std::size_t N>
    void expectPushes(const PushCase (&cases)[N]) {
        eng::LogCapture quiet;
        for (const PushCase& c : cases) {
            clear();
            push(c.id, c.body);
            EXPECT_EQ(table.log, c.table) << c.id;
            EXPECT_EQ(room.log, c.room) << c.id;
        }
    }

    Notify* notify = Singleton<Notify>::instance();
    Room room;
    Table table;
};

}  // namespace tabletest
