// The emulated game server: request dispatch, the pushes of each phase, the end of a hand, one computer step.
#include "game/modes/offline/server/CGameServer.h"

#include <cstring>

#include "engine/base/Log.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/platform/CBufferMy.h"

namespace GameOffline {

// Runs a whole offline hand by applying requests to the table and telling the players what came of
// them. The methods that take a buffer unpack a player's request, and the Handle methods apply it
// and send the pushes. A computer step builds its own request and calls the same Handle methods
// directly, so both kinds of move pass the table's checks. The Handle methods only return false on
// refusal; logging, a failed reply or a fallback move is left to their callers.
CGameServer::CGameServer(IOfflineSettings* settings) : m_Table(settings) {}

CGameServer::~CGameServer() = default;

void CGameServer::OnRequest(int msgId, void* body, int len) {
    // An empty body is valid, as the next-step request carries none; a negative length or a
    // missing body with a positive length is dropped.
    if (len < 0 || (len > 0 && !body)) return;
    CBufferMy buffer;
    if (len > 0 && buffer.Write(body, static_cast<uint32_t>(len)) != static_cast<uint32_t>(len)) return;
    // A counter rather than a flag, because a push handler may send another request before this
    // one returns. The early returns above come before the increment, so they leave it balanced.
    // RemoveGameServer reads it through IsBusy to put off freeing the server.
    ++m_nDepth;
    switch (msgId) {
        case table::kMsgStart:
            OnStartGame(buffer);
            break;
        case table::kMsgAuction:
            OnAuctionBanker(buffer);
            break;
        case table::kMsgThrow:
            OnThrowCards(buffer, len);
            break;
        case table::kMsgRob:
            OnRobBanker(buffer);
            break;
        case table::kMsgPass:
            OnPassCards(buffer);
            break;
        case table::kMsgNextStep:
            OnNextStep();
            break;
        default:
            break;
    }
    --m_nDepth;
}

void CGameServer::NotifyTablePlayers(int msgId, void* body, int len) {
    DeliverOfflinePush(msgId, body, len);
}

void CGameServer::NotifyRejected(int waitId) {
    DeliverOfflineRejection(waitId);
}

void CGameServer::OnStartGame(CBufferMy& buffer) {
    tagPLAYER_INFO player;
    tagCOACH_INFO coach;
    std::memset(&player, 0, sizeof player);
    std::memset(&coach, 0, sizeof coach);
    buffer.Read(&player, sizeof player);
    buffer.Read(&coach, sizeof coach);
    // A start during a running hand is dropped without a push, so the hand in progress is left as
    // it is.
    if (m_Table.GetStatus() & table::kStatusRunning) return;
    // The table tells players apart by user id and 0 is nobody: such a hand could never be played.
    if (player.UserID == 0) {
        eng::log("CGameServer: start without a user id dropped");
        return;
    }
    if (!m_Table.OnStartGame(&player, &coach)) return;
    // The push holds the start record followed by the three player records in chair order; the
    // scene finds its own among them by user id.
    char push[OFFLINE_START_PUSH];
    std::memset(push, 0, sizeof push);
    m_Table.FillupGameStart(push, sizeof(tagGAME_START_INFO));
    for (int k = 0; k < 3; ++k)
        std::memcpy(push + sizeof(tagGAME_START_INFO) + k * sizeof(tagPLAYER_INFO), &m_Table.GetPlayerInfo(k),
                    sizeof(tagPLAYER_INFO));
    NotifyTablePlayers(table::kMsgStart, push, sizeof push);
}

void CGameServer::OnAuctionBanker(CBufferMy& buffer) {
    tagC_AUCTION_BANKER request;
    std::memset(&request, 0, sizeof request);
    buffer.Read(&request, sizeof request);
    // A refused bid is only logged; unlike a play or a pass it gets no failed reply.
    if (!HandleAuction(request)) eng::log("CGameServer: bid of user %d rejected", request.UserID);
}

bool CGameServer::HandleAuction(tagC_AUCTION_BANKER& request) {
    // A pass carries no points, whatever the sender put there, so the table is handed 0.
    if (request.Pass) request.Points = 0;
    bool finished = false;
    if (!m_Table.OnAuctionBanker(&request, finished)) return false;
    tagS_AUCTION_BANKER bid;
    std::memset(&bid, 0, sizeof bid);
    bid.UserID = request.UserID;
    bid.Pass = request.Pass;
    // This is the table's standing bid after the request, not the points asked for: a pass after a
    // bid of 2 would still report what the table holds.
    bid.Points = m_Table.GetBidScore();
    // -1 tells the receivers that nobody bids next, as the end-of-bidding push follows at once.
    bid.NextChair = finished ? -1 : m_Table.GetCurrentChair();
    NotifyTablePlayers(table::kPushAuction, &bid, sizeof bid);
    if (!finished) return true;
    // Closing the bidding comes after the last bid's push and before the banker, status and
    // current chair are read, so the closing push carries the values as they stand afterwards.
    m_Table.OnAuctionFinish();
    tagS_AUCTION_FINISHED end;
    std::memset(&end, 0, sizeof end);
    end.Banker = m_Table.GetBankerChair();
    end.Score = m_Table.GetBidScore();
    end.Status = static_cast<int>(m_Table.GetStatus());
    end.CurrentChair = m_Table.GetCurrentChair();
    end.BottomCount = 3;
    std::memcpy(end.BottomCards, m_Table.GetBottomCards(), 3 * sizeof(int));
    NotifyTablePlayers(table::kPushAuctionFinish, &end, sizeof end);
    return true;
}

void CGameServer::OnRobBanker(CBufferMy& buffer) {
    tagC_ROB_BANKER request;
    std::memset(&request, 0, sizeof request);
    buffer.Read(&request, sizeof request);
    if (!HandleRob(request)) eng::log("CGameServer: rob of user %d rejected", request.UserID);
}

bool CGameServer::HandleRob(tagC_ROB_BANKER& request) {
    bool finished = false;
    if (!m_Table.OnRobBanker(&request, finished)) return false;
    tagS_ROB_BANKER rob;
    std::memset(&rob, 0, sizeof rob);
    rob.UserID = request.UserID;
    rob.GiveUp = request.GiveUp;
    // The multiplier is read after the table has applied this rob, so the push shows the updated
    // figure.
    rob.Multiple = m_Table.GetRobMultiple();
    rob.NextChair = finished ? -1 : m_Table.GetCurrentChair();
    NotifyTablePlayers(table::kPushRob, &rob, sizeof rob);
    if (!finished) return true;
    // Same order as in bidding: the last answer is pushed, the phase is closed, and only then is
    // the final record filled.
    m_Table.OnRobFinish();
    tagS_ROB_FINISHED end;
    std::memset(&end, 0, sizeof end);
    end.Banker = m_Table.GetBankerChair();
    end.Multiple = m_Table.GetRobMultiple();
    end.BottomCount = 3;
    std::memcpy(end.BottomCards, m_Table.GetBottomCards(), 3 * sizeof(int));
    NotifyTablePlayers(table::kPushRobFinish, &end, sizeof end);
    return true;
}

void CGameServer::OnThrowCards(CBufferMy& buffer, int len) {
    tagTHROW_CARDS play;
    std::memset(&play, 0, sizeof play);
    buffer.Read(&play, sizeof play);
    // A body shorter than its own card count would hand zero-filled ids to the table as cards.
    const int n = play.Unite.count;
    // The range test comes first, so a count of 0 or one above the hand limit never reaches the
    // length calculation.
    const bool whole = n >= 1 && n <= kMaxHandCards && len >= table::ThrowWireLength(n);
    if (!whole || !HandleThrow(play)) {
        eng::log("CGameServer: play of user %d (%d cards, %d bytes) rejected", play.UserID, n, len);
        NotifyRejected(table::kWaitThrow);
    }
}

bool CGameServer::HandleThrow(tagTHROW_CARDS& play) {
    if (!m_Table.OnThrowCards(&play)) return false;
    // The win check gets the record by pointer ahead of the push, so anything it writes there is
    // sent along.
    const bool over = m_Table.CalcWinOnThrow(&play);
    // Only the part of the record that the card count needs is sent, not its full 300 bytes.
    NotifyTablePlayers(table::kPushThrow, &play, table::ThrowWireLength(play.Unite.count));
    // The win follows the play's push, so the last cards reach the table before the result does.
    if (over) OnGameWin();
    return true;
}

void CGameServer::OnPassCards(CBufferMy& buffer) {
    tagPASS_CARDS pass;
    std::memset(&pass, 0, sizeof pass);
    buffer.Read(&pass, sizeof pass);
    if (!HandlePass(pass)) {
        eng::log("CGameServer: pass of user %d rejected", pass.UserID);
        NotifyRejected(table::kWaitThrow);
    }
}

bool CGameServer::HandlePass(tagPASS_CARDS& pass) {
    if (!m_Table.OnPassCards(&pass)) return false;
    m_Table.CalcWinOnPass(&pass);
    NotifyTablePlayers(table::kPushPass, &pass, sizeof pass);
    return true;
}

void CGameServer::OnGameWin() {
    char push[OFFLINE_WIN_PUSH];
    std::memset(push, 0, sizeof push);
    // The block is the result followed by the record of chair 0, the two parts NTF_GameWin takes.
    m_Table.FillupGameWin(push, sizeof(tagGAME_WIN_RESULT), 0);
    std::memcpy(push + sizeof(tagGAME_WIN_RESULT), &m_Table.GetPlayerInfo(0), sizeof(tagPLAYER_INFO));
    NotifyTablePlayers(table::kPushWin, push, sizeof push);
    // The status changes only after the win push has returned, so handlers of that push still run
    // against the table as the last play left it. The next bout is then prepared from the same
    // block.
    m_Table.SetStatusOnEnd();
    m_Table.PrepareNextBout(push, sizeof(tagGAME_WIN_RESULT));
}

void CGameServer::OnNextStep() {
    OnAutoPlay();
}

void CGameServer::OnAutoPlay() {
    const int chair = m_Table.GetCurrentChair();
    // The chair indexes the player records, so a value outside 0 to 2 ends the step here.
    if (chair < 0 || chair > 2) return;
    const int userId = m_Table.GetPlayerInfo(chair).UserID;
    const unsigned long status = m_Table.GetStatus();
    // A computer move the table refuses would leave the turn where it is and stall the hand for good, so
    // the step falls back on the move that is always allowed: a pass while bidding, a decline while
    // robbing, a pass while following. Each fallback is logged.
    if (status & table::kStatusBidding) {
        tagC_AUCTION_BANKER request;
        std::memset(&request, 0, sizeof request);
        request.UserID = userId;
        m_Table.OnAutoAuction(&request);
        // Saved for the log, because HandleAuction clears the points of a passing request before
        // the table sees it.
        const int points = request.Points;
        if (HandleAuction(request)) return;
        refused(chair, status, points);
        // Cleared completely so that nothing of the refused bid remains in the pass.
        std::memset(&request, 0, sizeof request);
        request.UserID = userId;
        request.Pass = 1;
        if (HandleAuction(request)) return;
    } else if (status & table::kStatusRobbing) {
        tagC_ROB_BANKER request;
        std::memset(&request, 0, sizeof request);
        request.UserID = userId;
        m_Table.OnAutoRob(&request);
        if (HandleRob(request)) return;
        refused(chair, status, request.GiveUp);
        request.GiveUp = 1;
        if (HandleRob(request)) return;
    } else if (status & table::kStatusPlaying) {
        tagTHROW_CARDS play;
        std::memset(&play, 0, sizeof play);
        play.UserID = userId;
        bool thrown = false;
        m_Table.OnAutoThrow(thrown, &play);
        if (thrown && HandleThrow(play)) return;
        // Choosing not to play is an ordinary pass and is not counted; only a play the table
        // turned down is.
        if (thrown) refused(chair, status, play.Unite.count);
        tagPASS_CARDS pass;
        std::memset(&pass, 0, sizeof pass);
        pass.UserID = userId;
        if (HandlePass(pass)) return;
    } else {
        return;
    }
    // Reached when the fallback was refused as well, for instance a pass the table does not
    // accept; the turn then stays where it was.
    eng::log("CGameServer: no move of chair %d is allowed (status %lx)", chair, status);
}

void CGameServer::refused(int chair, unsigned long status, int detail) {
    ++m_nRefusedMoves;
    eng::log("CGameServer: the computer player of chair %d made a move the table refused (status %lx, %d)",
             chair, status, detail);
}

}  // namespace GameOffline
