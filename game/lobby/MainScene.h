// The lobby hall: the top bar, the five entry pictures, the bottom buttons, mail and the fold-out
// tool bar; the login (ticket, one-key registration, login dialog, entering the game), the lobby
// link, badges, daily pop-ups and the way into every mode.
#pragma once

#include "game/lobby/LoginListener.h"
#include "game/ui/BaseScene.h"
#include "game/ui/widgets/CMainTopLayer.h"

namespace eng {
class Scene;
}

class MainScene : public BaseScene, public CMainTopLayerListener, public LoginListener {
public:
    static eng::Scene* scene(bool openLogin);
    static MainScene* create(bool openLogin);

    virtual bool init(bool openLogin);

    // LoginListener.
    void onLogin_Success() override;
    void onLogin_UserPwd(const char* user, const char* password) override;
    void onLogin_Error() override;

    // The tool bar's buttons.
    void toolbar_menuSign(eng::Ref* sender);
    void toolbar_menuSetting(eng::Ref* sender);
    void toolbar_menuCode(eng::Ref* sender);
    void toolbar_menuCallHelp(eng::Ref* sender);
    void toolbar_menuAbout(eng::Ref* sender);
    // The daily task panel (the bottom button, the exit dialog's shortcut).
    void menuTask(eng::Ref* sender);

    using BaseScene::init;

protected:
    bool m_bOpenLogin = false;
};
