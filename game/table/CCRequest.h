// One queued game request or held push: ids and an owned copy of the body.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

class CCRequest : public eng::Ref {
public:
    static CCRequest* create(int waitId, int msgId, const void* body, int len);
    static CCRequest* create(const CCRequest* other);
    bool init() { return true; }

    int waitId() const { return m_nWaitId; }
    int msgId() const { return m_nMsgId; }
    // Null when the body is empty.
    void* body() { return m_body.empty() ? nullptr : m_body.data(); }
    int length() const { return static_cast<int>(m_body.size()); }

private:
    int m_nWaitId = 0;
    int m_nMsgId = 0;
    std::vector<char> m_body;
};
