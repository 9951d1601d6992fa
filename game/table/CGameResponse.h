// Which game reply is awaited: the session number of the sent request and its wait id.
#pragma once

#include "game/platform/Singleton.h"

class CGameResponse : public Singleton<CGameResponse> {
public:
    int GetSession() const { return m_nSession; }
    void SetSession(int session) { m_nSession = session; }
    // The awaited wait id; 0 = no reply awaited.
    int GetStatus() const { return m_nStatus; }
    void SetStatus(int status) { m_nStatus = status; }
    void Reset() {
        m_nSession = 0;
        m_nStatus = 0;
    }

private:
    int m_nSession = 0;
    int m_nStatus = 0;
};
