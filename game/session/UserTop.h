// The worth ranking service.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"

namespace eng {
class HttpClient;
class HttpResponse;
}  // namespace eng

// One ranking row, filled from one element of the reply's array. create returns it autoreleased,
// so a holder must retain it.
class UserTopInfo : public eng::Ref {
public:
    static UserTopInfo* create() { return eng::createAutoreleased<UserTopInfo>(); }
    bool init() { return true; }

    int Rank = 0;
    int UserID = 0;
    std::string UserName;
    int ClubID = 0;
    int Price = 0;
    int PriceID = 0;
};

// Keeps no request state, so requests of different types may overlap.
class UserTop : public eng::Ref, public Singleton<UserTop> {
public:
    void getPriceTopList(int type);
    void getPriceTopListCompleted(eng::HttpClient* client, eng::HttpResponse* response);
};
