// A test fixture that starts the Python game peer for every test, under one key file per suite.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/network/FakeScheduler.h"
#include "tests/network/PeerProcess.h"

namespace nettest {

template <const char* KeyHex>
class PeerFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { config_ = new KeyConfig(KeyHex); }
    static void TearDownTestSuite() {
        delete config_;
        config_ = nullptr;
    }
    // Callers that go on after this check HasFatalFailure() first.
    void SetUp() override {
        peer_.reset(new PeerProcess(config_->path()));
        ASSERT_GT(peer_->port(), 0) << "the Python peer did not start";
        key_ = fromHex(KeyHex);
    }
    std::string peer(const std::string& line) { return peer_->command(line); }

    static inline KeyConfig* config_ = nullptr;
    std::unique_ptr<PeerProcess> peer_;
    std::vector<unsigned char> key_;
    FakeScheduler pump_;
};

}  // namespace nettest
