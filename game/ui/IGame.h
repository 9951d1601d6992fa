// The process-wide record of the scene factory and the scene on screen.
#pragma once

#include "game/platform/Singleton.h"
#include "game/ui/IGameDelegate.h"

// Reached only through Singleton<IGame>::instance(), zero-filled at first use. The factory is set
// by the start scene at each entry. The current scene is set by each scene as it enters and
// cleared by that scene as it exits, unless another scene has taken its place in between (with a
// transition the incoming scene enters before the outgoing one exits): a background event never
// reaches a scene that is gone.
struct IGame {
    IGameDelegate* m_pGameDelegate = nullptr;
    IGameDelegate2* m_pCurScene = nullptr;

    static IGame* get() { return Singleton<IGame>::instance(); }
    void enterScene(IGameDelegate2* scene) { m_pCurScene = scene; }
    void exitScene(IGameDelegate2* scene) {
        if (m_pCurScene == scene) m_pCurScene = nullptr;
    }
};
