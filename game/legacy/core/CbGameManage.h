// The legacy contest stack's session record: the scene showing, the room and table, the own player, the
// coaches, the wealth and relief rule, the rooms, the reward groups and the queue of pending requests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/legacy/core/CbRecords.h"
#include "game/platform/Singleton.h"
#include "game/rules/CoachInfo.h"
#include "game/session/SessionTypes.h"

class CCoachInfo;

// One record for the whole process; the legacy scenes and the protocol objects read and change it on the
// main thread. The notification handler sets the scene status when a scene registers; the request queue is
// the protocol's (CbGameRequest) and is emptied when the connection is made again.
class CbGameManage : public Singleton<CbGameManage> {
public:
    // The scene statuses: what registered last.
    enum : int { kSceneNone = 0, kSceneRoom = 1, kSceneTable = 2, kSceneRest = 3 };
    // The bouts of the first reach-bout reward when no row of the table gives experience.
    static constexpr int kDefaultMinBout = 5;
    static constexpr int kMaxTalentSlots = 7;

    CbGameManage();
    virtual ~CbGameManage();

    // The server's address and port as texts; nothing in the stack sets them, so they stay empty.
    virtual std::string getServerIP() const { return m_ServerIP; }
    virtual void setServerIP(const std::string& ip) { m_ServerIP = ip; }
    virtual std::string getServerPort() const { return m_ServerPort; }
    virtual void setServerPort(const std::string& port) { m_ServerPort = port; }
    virtual int getSceneStatus() const { return m_nSceneStatus; }
    virtual void setSceneStatus(int status) { m_nSceneStatus = status; }
    virtual int getTableNO() const { return m_nTableNO; }
    virtual void setTableNO(int tableNo) { m_nTableNO = tableNo; }
    virtual int getUserComboWin() const { return m_nUserComboWin; }
    virtual void setUserComboWin(int wins) { m_nUserComboWin = wins; }
    virtual int getUserReachBout() const { return m_nUserReachBout; }
    virtual void setUserReachBout(int bouts) { m_nUserReachBout = bouts; }
    virtual int getRoomID() const { return m_nRoomID; }
    virtual void setRoomID(int id) { m_nRoomID = id; }
    virtual int getCapacity() const { return m_nCapacity; }
    virtual void setCapacity(int capacity) { m_nCapacity = capacity; }
    virtual int getMaxCapacity() const { return m_nMaxCapacity; }
    virtual void setMaxCapacity(int capacity) { m_nMaxCapacity = capacity; }
    virtual int getCurCoachID() const { return m_nCurCoachID; }
    virtual void setCurCoachID(int id) { m_nCurCoachID = id; }

    // Scene status 0, no current coach, the chosen coach zeroed.
    void InitSceneStatus();
    // Everything back to a fresh record (a new session; tests start from it).
    void Reset();

    // The stored room of the current room id, else the first stored room, else a zeroed record.
    ZP_ROOM_INFO getRoomInfo() const;
    // The current room's deposit and stamina bonus: the stamina a fresh entry brings.
    int getInitHp() const;
    int getInitRp() const;
    // The current room's level name for display ("初级场" .. "巨星场"), empty outside levels 1..5.
    std::string getRoomName() const;
    // The current room's window as "HH:MM--HH:MM" (the end's hours modulo 24); empty without a window.
    std::string getRoomTime() const;
    // The given room's window in the same form, whatever its start.
    static std::string getRoomTime2(const ZP_ROOM_INFO& room);
    // Whether the local time of day (HHMM) lies in the window; an end past 2400 runs past midnight, and
    // -1 for both is always open.
    static bool isActive(int start, int end);
    // Seconds from the local time to the window's end; -1 without a window. Not wrapped: negative once the
    // end has passed today, more than a day for an end past 2400.
    static int getDiffEndTime(int start, int end);
    // "MM:SS" of a number of seconds.
    static std::string getFormatSeconds(int seconds);

    // A copy of the first reward group of that kind, or an empty group.
    legacy::MY_ReWardTable getAwardByFlag(int flag) const;
    legacy::MY_ReWardTable getRank() const { return getAwardByFlag(legacy::kRewardRank); }
    legacy::MY_ReWardTable getReachBout() const { return getAwardByFlag(legacy::kRewardBout); }
    legacy::MY_ReWardTable getComBowin() const { return getAwardByFlag(legacy::kRewardCombo); }
    legacy::MY_ReWardTable getBuyDrug() const { return getAwardByFlag(legacy::kRewardPotion); }
    // The bouts (+8) of the first reach-bout row that gives experience; kDefaultMinBout without one.
    int getMinBoutAward() const;

    // The coach of that id in the coach list, or null.
    tagCOACH_INFO* getCoachInfoByCoachID(int id);
    // Zero-fills max records of out, copies up to max coaches and answers how many.
    int GetAllCoachInfos(tagCOACH_INFO* out, int max) const;
    // The lobby's coach object (autoreleased) of a coach record, its talents from the talent catalogue.
    static CCoachInfo* ConvertCoachInfo(tagCOACH_INFO* coach);

    // The own player.
    ZP_SOLOPLAYER m_MyPlayer{};
    // The player's coaches, in the order of the coach list reply, and whether that reply has come.
    std::vector<tagCOACH_INFO> m_CoachList;
    bool m_bCoachListLoaded = false;
    // The current coach: into m_CoachList or at m_CurCoach; null for none. Cleared with the scene status.
    tagCOACH_INFO* m_pCurCoach = nullptr;
    // The last wealth reply.
    tagWEALTH m_Wealth{};
    ZP_HELP_INFO m_HelpInfo{};
    // The rooms in the order received.
    std::vector<ZP_ROOM_INFO> m_RoomList;
    // The coach chosen for the current game.
    tagCOACH_INFO m_CurCoach{};
    // The legacy request queue: its front is the request in flight (CbGameRequest keeps it).
    std::deque<legacy::MYREQUEST> m_RequestQueue;
    std::vector<legacy::MY_ReWardTable> m_RewardTables;
    // The plays of the hand as the legacy table writes them down.
    std::string m_PlayTrace;

private:
    std::string m_ServerIP;
    std::string m_ServerPort;
    int m_nSceneStatus = kSceneNone;
    int m_nTableNO = 0;
    int m_nUserComboWin = 0;
    int m_nUserReachBout = 0;
    int m_nRoomID = 0;
    int m_nCapacity = 0;
    int m_nMaxCapacity = 0;
    int m_nCurCoachID = 0;
};
