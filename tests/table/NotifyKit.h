// The fixture of a mode's notification handler tests: the handler with a fake room and a fake table, and the
// replies and pushes handed to it as the connection hands them on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"

namespace tabletest {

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

    Notify* notify = Singleton<Notify>::instance();
    Room room;
    Table table;
};

}  // namespace tabletest
