// Fixed-layout records and enumerations of the session shared by the lobby, the table and the modes.
#pragma once

#include <cstddef>

#include "game/rules/CoachInfo.h"

// The mode a user or a scene is in; 0 is the lobby (no particular mode).
enum enGAME_TYPE {
    GAME_TYPE_NONE = 0,
    GAME_TYPE_TZ = 1,       // Challenge
    GAME_TYPE_CB = 2,       // Versus
    GAME_TYPE_LS = 4,       // National League
    GAME_TYPE_OFFLINE = 8,  // against two computer players, no server
};

// Index of the eight award amounts of tasks and activities.
enum enREWARD_TYPE {
    REWARD_DIAMOND = 0,
    REWARD_MEDAL = 1,
    REWARD_GOLD = 2,
    REWARD_EXP = 3,
    REWARD_TELEFEE = 4,
    REWARD_COACH = 5,
    REWARD_PRICE = 6,
    REWARD_POINT = 7,
    REWARD_COUNT = 8,
};

// Wealth as the lobby push and the game replies carry it (44 bytes, little-endian).
struct tagWEALTH {
    int Reserved0;
    int Diamond;
    int Gold;
    int Medal;
    int Exp;
    int Price;
    int LevelID;
    char Reserved[16];
};
static_assert(sizeof(tagWEALTH) == 44, "wealth record is 44 bytes");
static_assert(offsetof(tagWEALTH, LevelID) == 24, "wealth layout");

// One stamina offer as the potion dialogs show it: the stamina it gives and its price.
struct tagDRUG_INFO {
    int Stamina;
    int Price;
};

// Which request an HTTP answer belongs to, per sender, and the sender's extra value.
struct tagHTTP_REQUEST {
    int type;
    int value;
};

// The daily task as the web service describes it.
struct tagUSER_TASK {
    int TaskSortID;
    char TaskName[256];
    char TaskStory[256];
    char TaskContent[256];
    int TaskValue;
    int TaskSence;
    int FastFinishDiamond;
    int Reward[REWARD_COUNT];
    tagCOACH_INFO Coach;
    int CurValue;
    unsigned char Done;
};
