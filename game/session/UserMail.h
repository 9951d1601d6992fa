// The mailbox service: mail list and its change tick, mail details, rewards and the unread count.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

class CCoachInfo;

// One mail, used both for a row of the list and for full details. A row from the list reply fills
// only part of the fields, so a zero amount or an empty Detail there does not prove that the mail
// has none.
class UserMailInfo : public eng::Ref {
public:
    static UserMailInfo* create() { return eng::createAutoreleased<UserMailInfo>(); }
    ~UserMailInfo() override;
    bool init() { return true; }

    void setCoach(CCoachInfo* coach);
    // Borrowed pointer, null when the mail brings no coach. It stays valid only while the mail
    // lives and its coach is not replaced.
    CCoachInfo* getCoach() const { return coach.get(); }

    int ID = 0;
    int MailType = 0;
    int UserAwardID = 0;
    std::string SenderName;
    std::string Title;
    std::string Time;
    std::string Detail;
    // Sorts first in sortALL, with smaller values at the front.
    int Status = 0;
    int Diamond = 0;
    int Gold = 0;
    int Medal = 0;
    int intTime = 0;
    int intDate = 0;
    int Exp = 0;
    int Price = 0;
    int TeleFee = 0;

private:
    eng::RefPtr<CCoachInfo> coach;
};

class UserMail : public eng::Ref, public Singleton<UserMail> {
public:
    UserMail();
    ~UserMail() override;

    void updateUserMailByUrl();
    // Usually the cheaper first step: its callback tells whether updateUserMailByUrl is worth
    // calling.
    void checkUpdateTime();
    void getMailInfoByUrl(int mailID);
    void getMailAward(UserMailInfo* mail);
    void getMailTeleFee(UserMailInfo* mail, const char* phoneNumber);
    void getNoReadMailCount();

    // The live array, not a copy: a successful list reply, removeALL and sortALL all empty it, so
    // do not walk it across those calls.
    eng::Array* getMail() const { return mails_; }
    UserMailInfo* getMailInfo(int index) const;
    UserMailInfo* getTempMailInfoID(int mailID) const;
    void updateStatusByIndex(int index, int status);
    void removeALL();
    // Status ascending, then newest first (intDate, then intTime, descending).
    void sortALL();
    int getMailTick() const { return tick_; }

    // Details kept for reuse, retained; the mail screens add to and empty it.
    std::vector<UserMailInfo*> TempMailList;

    void updateUserMailByUrlCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void checkUpdateTimeCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getMailInfoByUrlCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getMailAwardCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getMailTeleFeeCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getNoReadMailCountCompleted(eng::HttpClient* client, eng::HttpResponse* response);

private:
    eng::Array* mails_;
    // Tick of the held list; -1 means no list has been loaded since the start or the last
    // removeALL.
    int tick_ = -1;
};
