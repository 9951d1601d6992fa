// The daily sign-in service.
#pragma once

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"

namespace eng {
// Requests the daily sign-in and its panel, and holds the panel's data as reference-counted
// objects: a SigninInfo owns an array of SigninAwardInfo, which the Signin service fills from the
// reply and hands to the screen.
class HttpClient;
class HttpResponse;
}  // namespace eng

class SigninAwardInfo : public eng::Ref {
public:
    static SigninAwardInfo* create() { return eng::createAutoreleased<SigninAwardInfo>(); }
    bool init() { return true; }

    int AddDiamond = 0;
    int AddPrice = 0;
    int AddMedal = 0;
};

class SigninInfo : public eng::Ref {
public:
    static SigninInfo* create() { return eng::createAutoreleased<SigninInfo>(); }
    // create() gives an array the object does not own yet; retain makes it last, and the
    // destructor's release must stay paired with it.
    SigninInfo() : ContinueAwardList(eng::Array::create()) { ContinueAwardList->retain(); }
    ~SigninInfo() override { ContinueAwardList->release(); }
    bool init() { return true; }

    int LevelID = 0;
    int ContinueDay = 0;
    int IfSignToday = 0;
    int Salary = 0;
    eng::Array* ContinueAwardList;  // owned
};

class Signin : public eng::Ref, public Singleton<Signin> {
public:
    void signin();
    // The answer goes to the sign-in screen only when noAnswer is 0.
    void getSigninPanel(int noAnswer);

    void signinCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getSigninPanelCompleted(eng::HttpClient* client, eng::HttpResponse* response);
};
