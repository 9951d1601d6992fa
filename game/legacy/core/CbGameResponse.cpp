// The legacy protocol's pending slots and their session numbers.
#include "game/legacy/core/CbGameResponse.h"

// Keeps one ordered map from pending slot to session number; add never overwrites a slot that is
// present and update never creates one, so a session changes only for a slot that was added first.
int CbGameResponse::add(int slot, int session) {
    return m_Sessions.emplace(slot, session).second ? 1 : 0;
}

int CbGameResponse::update(int slot, int session) {
    auto it = m_Sessions.find(slot);
    if (it == m_Sessions.end()) return 0;
    it->second = session;
    return 1;
}

int CbGameResponse::del(int slot) {
    return m_Sessions.erase(slot) > 0 ? 1 : 0;
}

bool CbGameResponse::existsKey(int slot) const {
    return m_Sessions.count(slot) > 0;
}

int CbGameResponse::getKeyByValue(int session) const {
    // Stops at the lowest matching slot: with slots 3 and 7 both still at session 0, asking for 0
    // answers 3.
    for (const auto& entry : m_Sessions)
        if (entry.second == session) return entry.first;
    return 0;
}

int CbGameResponse::sessionOf(int slot) const {
    auto it = m_Sessions.find(slot);
    return it == m_Sessions.end() ? -1 : it->second;
}
