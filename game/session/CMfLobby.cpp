// The lobby TCP protocol: the request side, the notification side and the daily task fetch.
#include <cstdio>
#include <cstring>

#include "engine/services/HttpResponse.h"
#include "game/network/MCClient.h"
#include "game/session/CMfNotify.h"
#include "game/session/CMfRequest.h"
#include "game/session/CMfResponse.h"
#include "game/session/Global.h"
#include "game/session/JsonRead.h"
#include "game/session/UserMail.h"
#include "game/session/WebService.h"

namespace {

// A push shorter than its record is taken as far as it goes; the rest stays zero.
void copyBounded(void* dst, std::size_t size, const void* data, int len) {
    // The whole record is cleared first, so null data or a length of zero or less leaves it all
    // zero. Data beyond the record is cut: for 12 bytes, a push of 8 leaves the last 4 zero and
    // one of 20 loses its last 8.
    std::memset(dst, 0, size);
    if (!data || len <= 0) return;
    std::memcpy(dst, data, static_cast<std::size_t>(len) < size ? static_cast<std::size_t>(len) : size);
}

}  // namespace

CMfRequest::~CMfRequest() {
    if (client_) client_->destroy();
}

// Binding the same client again does not destroy it. The reset forgets a reply awaited over the
// earlier binding, which would otherwise hold back the next awaited request.
void CMfRequest::Init(mc::MCClient* client) {
    if (client_ && client_ != client) client_->destroy();
    client_ = client;
    CMfResponse::instance()->Reset();
}

void CMfRequest::ProcessRequest(int kind, int requestId, const void* data, int len) {
    if (!client_) return;
    if (kind == 1) {
        client_->sendRequest(requestId, data, len, false);
        return;
    }
    CMfResponse* waiting = CMfResponse::instance();
    // There is no queue: while a reply is awaited, a further request of this sort is dropped and
    // the caller is not told.
    if (!waiting->IsIdle()) return;
    int session = client_->sendRequest(requestId, data, len, true);
    // The session number lets onDataReceived match the reply to this request; the kind is kept as
    // the status and later handed to OnNotifyResponse.
    waiting->SetSession(session);
    waiting->SetStatus(kind);
}

void CMfRequest::Reconnection() {
    // A reply awaited on the old connection must be forgotten, or ProcessRequest would refuse the
    // login that follows the new one.
    CMfResponse::instance()->Reset();
    if (client_) client_->reconnection(3);
}

void CMfRequest::Disconnect() {
    if (client_) client_->disconnect();
}

// The user id takes bytes 0 to 3, the ticket starts at 4 and the source is at 260. A ticket of 300
// bytes is cut to 255 and ends at byte 258, so byte 259 stays zero as its terminator.
void CMfRequest::buildLoginBody(unsigned char (&body)[kLoginBodySize]) {
    std::memset(body, 0, sizeof body);
    Global* g = Global::instance();
    int userId = g->UserInfo->UserID;
    int source = 2;
    std::memcpy(body, &userId, 4);
    std::size_t n = g->Ticket.size() < 255 ? g->Ticket.size() : 255;
    std::memcpy(body + 4, g->Ticket.data(), n);
    std::memcpy(body + 260, &source, 4);
}

void CMfRequest::OnLogin() {
    unsigned char body[kLoginBodySize];
    buildLoginBody(body);
    // Kind 2 marks the login: OnNotifyResponse looks for that status before it fetches the task.
    ProcessRequest(2, kLogin, body, kLoginBodySize);
}

void CMfRequest::OnGetTaskInfo() {
    HTTP_Request(
        tagHTTP_REQUEST{0, 0},
        web::format("%s/Task/GetUserTask?sign=%s", web::address().c_str(), web::sign().c_str()).c_str());
}

void CMfRequest::HTTP_Request(tagHTTP_REQUEST tag, const char* url) {
    if (!url) return;
    web::get(url, this, &CMfRequest::HTTP_Received, 0, web::tagText(tag.type, tag.value));
}

void CMfRequest::HTTP_Received(eng::HttpClient*, eng::HttpResponse* response) {
    Json::Value data;
    tagHTTP_REQUEST tag{0, 0};
    if (web::readTaggedReply(response, data, tag.type, tag.value)) HTTP_DataReceived(&tag, &data);
}

tagUSER_TASK CMfRequest::readTask(const Json::Value& data) {
    tagUSER_TASK task;
    std::memset(&task, 0, sizeof task);
    task.TaskSortID = jsr::getInt(data, "TaskSortID");
    // A negative sort ID ends the reading, so the task carries that ID and zeros elsewhere.
    if (task.TaskSortID < 0) return task;
    jsr::copyText(task.TaskName, sizeof task.TaskName, jsr::getText(data, "TaskName"));
    jsr::copyText(task.TaskStory, sizeof task.TaskStory, jsr::getText(data, "TaskStory"));
    jsr::copyText(task.TaskContent, sizeof task.TaskContent, jsr::getText(data, "TaskContent"));
    task.TaskValue = jsr::getInt(data, "TaskValue");
    task.TaskSence = jsr::getInt(data, "TaskSence");
    // The price counts only when the reply allows fast finishing: FastFinishDiamond 20 with
    // IfFastFinish 0 is stored as 0.
    task.FastFinishDiamond =
        jsr::getInt(data, "IfFastFinish") == 1 ? jsr::getInt(data, "FastFinishDiamond") : 0;
    task.Reward[REWARD_DIAMOND] = jsr::getInt(data, "Diamond");
    task.Reward[REWARD_MEDAL] = jsr::getInt(data, "Medal");
    task.Reward[REWARD_GOLD] = jsr::getInt(data, "Gold");
    task.Reward[REWARD_EXP] = jsr::getInt(data, "Exp");
    task.Reward[REWARD_PRICE] = jsr::getInt(data, "Price");
    const Json::Value& coach = jsr::member(data, "CoachTempInfo");
    // The coach's slot in Reward holds an ID, not an amount; the Coach details are filled only
    // when it is positive.
    task.Reward[REWARD_COACH] = jsr::getInt(coach, "CoachID");
    if (task.Reward[REWARD_COACH] > 0) {
        task.Coach.CoachID = task.Reward[REWARD_COACH];
        task.Coach.AvatarID = jsr::getInt(coach, "CoachAvatarID");
        task.Coach.Quality = jsr::getInt(coach, "CoachQuarlity");
        task.Coach.Rare = jsr::getInt(coach, "CoachRare");
    }
    task.CurValue = jsr::getInt(data, "CurValue");
    task.Done = jsr::getInt(data, "Status") == 1 ? 1 : 0;
    return task;
}

void CMfRequest::HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) {
    if (!tag || !data || tag->type != 0) return;
    // Stored before the post, so observers of the event find the new task.
    Global::instance()->TaskInfo = readTask(*data);
    web::post("GLOBAL_OB_UpdateTask");
}

void CMfNotify::onDataReceived(mc::MCClient* client, _tagCONTEXT_HEAD* head, REQUEST* request) {
    if (!request || !client || client != CMfRequest::instance()->client()) return;
    // The kind decides first: a reply whose result code is 1 to 4 is still a reply.
    if (request->nKind == MC_KIND_EVENT) {
        if (request->nRequestID == MC_EVENT_CONNECTED) {
            // The reset must precede the login, since ProcessRequest sends nothing of kind 2 while
            // an earlier reply is still awaited.
            CMfResponse::instance()->Reset();
            CMfRequest::instance()->OnLogin();
        } else {
            // Every event other than the connected one is answered with a reconnection.
            CMfRequest::instance()->Reconnection();
        }
        return;
    }
    if (request->nKind == MC_KIND_REPLY) {
        CMfResponse* waiting = CMfResponse::instance();
        if (!head || head->nSessionID != waiting->GetSession() || waiting->IsIdle()) return;
        // Status is taken out before the reset clears the wait, and the reset comes before the
        // handler so that the handler can send an awaited request itself.
        int status = waiting->GetStatus();
        waiting->Reset();
        // In a reply, nRequestID carries the result code, not the number of the request.
        OnNotifyResponse(status, request->nRequestID, request->pData, request->nDataLen);
        return;
    }
    OnNotifyReceived(request->nRequestID, request->pData, request->nDataLen);
}

void CMfNotify::OnNotifyResponse(int status, int result, const void*, int) {
    if (status == 2 && result == MC_RESULT_OK) CMfRequest::instance()->OnGetTaskInfo();
}

void CMfNotify::OnNotifyReceived(int requestId, const void* data, int len) {
    Global* g = Global::instance();
    switch (requestId) {
        case kPushWealth: {
            tagWEALTH wealth;
            copyBounded(&wealth, sizeof wealth, data, len);
            g->SetWealth(&wealth);
            // While the status is still -1, each wealth push also asks for the full user info.
            if (g->UserInfo->FirstRechargeStatus == -1) g->HTTP_GetUserAllInfo();
            break;
        }
        case kPushChat: {
            CMfChatInfo* chat = CMfChatInfo::create();
            copyBounded(chat->Data, sizeof chat->Data, data, len);
            // The kind is asked for after the copy has filled Data; chats of other kinds are not
            // inserted.
            if (chat->kind() == 8) g->InsertChatInfo(chat);
            break;
        }
        case kPushMail:
            UserMail::instance()->getNoReadMailCount();
            break;
        case kPushTask1:
        case kPushTask2:
            // Either task push only signals a change: its data is ignored and the task is fetched
            // anew.
            CMfRequest::instance()->OnGetTaskInfo();
            break;
        case kPushCup: {
            CMfCupInfo* cup = CMfCupInfo::create();
            copyBounded(cup->Data, sizeof cup->Data, data, len);
            g->InsertCupInfo(cup);
            break;
        }
        default:
            break;
    }
}
