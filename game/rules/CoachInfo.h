// The coach record of the game protocol (224 bytes, little-endian), shared by the table, the modes and the
// lobby.
#pragma once

#include <cstddef>

// One talent slot of a coach; an id of 0 or less marks an empty slot and ends the list.
struct tagCOACH_TALENT {
    int TalentID;
    int TalentSort;
    int Star;
};

// Copied whole between the servers, the table and the dialogs, so the byte layout is fixed.
// A record that stands for no coach is all zero.
struct tagCOACH_INFO {
    int UserID;
    int CoachID;         // 0 or less: no coach
    char CoachName[64];  // GBK; NUL-terminated unless the name fills all 64 bytes
    int AvatarID;
    int Quality;  // 1..5
    int Rare;     // 2 = rare
    int GameFlag;
    tagCOACH_TALENT Talents[7];
    int RpRecover;
    int RpDouble;
    int BaseRpRecover;
    int PowerRpRecover;
    int QualityRpRecover;
    int BaseRpDouble;
    int PowerRpDouble;
    int QualityRpDouble;
    char Reserved[20];  // written as zero, never read
};

static_assert(sizeof(int) == 4, "records of the game protocol are made of 32-bit ints");
static_assert(sizeof(tagCOACH_TALENT) == 12, "talent slot is 12 bytes");
static_assert(sizeof(tagCOACH_INFO) == 224, "coach record is 224 bytes");
static_assert(offsetof(tagCOACH_INFO, UserID) == 0, "coach layout");
static_assert(offsetof(tagCOACH_INFO, CoachID) == 4, "coach layout");
static_assert(offsetof(tagCOACH_INFO, CoachName) == 8, "coach layout");
static_assert(offsetof(tagCOACH_INFO, AvatarID) == 72, "coach layout");
static_assert(offsetof(tagCOACH_INFO, Quality) == 76, "coach layout");
static_assert(offsetof(tagCOACH_INFO, Rare) == 80, "coach layout");
static_assert(offsetof(tagCOACH_INFO, GameFlag) == 84, "coach layout");
static_assert(offsetof(tagCOACH_INFO, Talents) == 88, "coach layout");
static_assert(offsetof(tagCOACH_INFO, RpRecover) == 172, "coach layout");
static_assert(offsetof(tagCOACH_INFO, RpDouble) == 176, "coach layout");
static_assert(offsetof(tagCOACH_INFO, BaseRpRecover) == 180, "coach layout");
static_assert(offsetof(tagCOACH_INFO, PowerRpRecover) == 184, "coach layout");
static_assert(offsetof(tagCOACH_INFO, QualityRpRecover) == 188, "coach layout");
static_assert(offsetof(tagCOACH_INFO, BaseRpDouble) == 192, "coach layout");
static_assert(offsetof(tagCOACH_INFO, PowerRpDouble) == 196, "coach layout");
static_assert(offsetof(tagCOACH_INFO, QualityRpDouble) == 200, "coach layout");
static_assert(offsetof(tagCOACH_INFO, Reserved) == 204, "coach layout");
