// The remote poll with remotes of its own: one channel a pass, at most one request in flight,
// and only the remote with the player-1 light kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "remotepoll.h"
#include "report_capture.h"

using namespace Tarko_lib;

namespace {

// Remotes on the channels with their lights (0: none there); what the poll did to them.
struct Remotes {
    u8 led[WPAD_MAX_CONTROLLERS] = {};
    std::vector<int> probed, asked, disconnected;
    WPADInfo* pendingInfo = nullptr;
    WPADCallback pendingCallback = nullptr;
    int pendingChannel = -1;
    s32 answer = WPAD_ERR_NONE;  // of the information request
};
Remotes* g_remotes;

s32 Probe(s32 chan, u32*) {
    g_remotes->probed.push_back(chan);
    return g_remotes->led[chan] ? WPAD_ERR_NONE : WPAD_ERR_NO_CONTROLLER;
}
s32 GetInfoAsync(s32 chan, WPADInfo* info, WPADCallback callback) {
    g_remotes->asked.push_back(chan);
    if (g_remotes->answer != WPAD_ERR_NONE) return g_remotes->answer;
    g_remotes->pendingInfo = info;
    g_remotes->pendingCallback = callback;
    g_remotes->pendingChannel = chan;
    return WPAD_ERR_NONE;
}
void Disconnect(s32 chan) { g_remotes->disconnected.push_back(chan); }

class RemotePollTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_remotes = &remotes;
        m_saved = g_remotePollCalls;
        g_remotePollCalls = {Probe, GetInfoAsync, Disconnect};
        ResetRemotePoll();
    }
    void TearDown() override {
        g_remotePollCalls = m_saved;
        ResetRemotePoll();
    }
    // The controller library completes the request in flight.
    void Complete(s32 result = WPAD_ERR_NONE) {
        ASSERT_NE(nullptr, remotes.pendingCallback);
        WPADInfo info{};
        info.led = remotes.led[remotes.pendingChannel];
        *remotes.pendingInfo = info;
        WPADCallback callback = remotes.pendingCallback;
        remotes.pendingCallback = nullptr;
        callback(remotes.pendingChannel, result);
    }

    Remotes remotes;
    RemotePollCalls m_saved;
};

} // namespace

TEST_F(RemotePollTest, WithNoRemoteEveryChannelInTurnAndNoRequest) {
    for (int pass = 0; pass < 9; ++pass) RemotePoll();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}), remotes.probed);
    EXPECT_TRUE(remotes.asked.empty());
    EXPECT_TRUE(remotes.disconnected.empty());
}

// A remote on channel 2 showing the player-2 light is disconnected at the first poll after its
// answer; one showing the player-1 light (or whose request failed) stays.
TEST_F(RemotePollTest, OnlyThePlayerOneRemoteStays) {
    struct Case {
        const char* name;
        u8 led;
        s32 result;
        bool disconnected;
    };
    const Case cases[] = {
        {"player 2", 2, WPAD_ERR_NONE, true},
        {"players 1 and 2", 3, WPAD_ERR_NONE, true},
        {"player 1", 1, WPAD_ERR_NONE, false},
        {"the request failed", 2, WPAD_ERR_NO_CONTROLLER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remotes = Remotes();
        ResetRemotePoll();
        remotes.led[2] = c.led;
        RemotePoll();
        RemotePoll();
        RemotePoll();  // channel 2: the request goes out
        EXPECT_EQ((std::vector<int>{2}), remotes.asked);
        RemotePoll();  // nothing while it is in flight
        RemotePoll();
        EXPECT_EQ((std::vector<int>{0, 1, 2}), remotes.probed);
        Complete(c.result);
        EXPECT_TRUE(remotes.disconnected.empty()) << "not from the callback";

        ReportCapture log;
        RemotePoll();
        EXPECT_EQ(c.disconnected ? std::vector<int>{2} : std::vector<int>{}, remotes.disconnected);
        EXPECT_EQ(c.disconnected, log.text().find("Disconnecting 2\n") != std::string::npos) << log.text();
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), remotes.probed) << "the turn goes on";
        RemotePoll();
        EXPECT_EQ(c.disconnected ? 1u : 0u, remotes.disconnected.size()) << "once";
    }
}

TEST_F(RemotePollTest, ARefusedRequestLeavesThePollFree) {
    remotes.led[0] = 1;
    remotes.answer = WPAD_ERR_BUSY;
    RemotePoll();
    RemotePoll();
    EXPECT_EQ((std::vector<int>{0, 1}), remotes.probed);
    EXPECT_TRUE(GetRemotePollState().gotLastCallback);
}
