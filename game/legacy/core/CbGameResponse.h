// Which request slot of the legacy protocol waits for which session number.
#pragma once

#include <map>

#include "game/platform/Singleton.h"

// Slot -> the session number of its pending request; 0 while the request waits in the queue unsent.
class CbGameResponse : public Singleton<CbGameResponse> {
public:
    // 1 when the slot was absent and is added, 0 when it is pending already (nothing changes).
    int add(int slot, int session);
    // 1 when the slot is pending and takes the session, 0 when it is absent.
    int update(int slot, int session);
    // 1 when the slot was pending and is removed, 0 when it was absent.
    int del(int slot);
    bool existsKey(int slot) const;
    // The first slot, in slot order, whose session equals the value; 0 when none does (slot 0, the pulse,
    // is never awaited, so it never stands for a pending slot).
    int getKeyByValue(int session) const;
    // The session of a pending slot, or -1 when it is absent.
    int sessionOf(int slot) const;
    int size() const { return static_cast<int>(m_Sessions.size()); }
    void clear() { m_Sessions.clear(); }

private:
    std::map<int, int> m_Sessions;
};
