// The password reset of a one-key account: the account name, a new password and the device's ids.
#pragma once

#include <string>

#include "engine/widgets/EditBox.h"
#include "game/ui/BaseLayer.h"

namespace eng {
class HttpClient;
class HttpResponse;
class Scale9Sprite;
}  // namespace eng
class LoginListener;

class LostPwdLayer : public BaseLayer, public eng::EditBoxDelegate {
public:
    enum { kTagAccountBox = 2003, kTagPasswordBox = 2004, kTagBoard = 2006 };

    static LostPwdLayer* create(LoginListener* listener, const char* accountName);
    bool init() override;
    bool init(const char* accountName);

    // Both boxes one below the layer.
    void setTouchPriority(int priority) override;
    // Every touch is taken; one outside the board closes the layer.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void onClose(eng::Ref* sender);
    void menuSubmitCallback(eng::Ref* sender);
    void editBoxReturn(eng::EditBox* box) override;
    void SubmitCompleted(eng::HttpClient* client, eng::HttpResponse* response);

    eng::EditBox* getAccountBox() const { return m_pAccountBox; }
    eng::EditBox* getPasswordBox() const { return m_pPasswordBox; }
    eng::Scale9Sprite* getBoard() const { return m_pBoard; }

    using BaseLayer::init;

protected:
    // The local rules for a new password; a refusal shows its message for 2 s.
    bool checkNewPassword();

    LoginListener* m_pListener = nullptr;
    eng::EditBox* m_pAccountBox = nullptr;
    eng::EditBox* m_pPasswordBox = nullptr;
    eng::Scale9Sprite* m_pBoard = nullptr;
    // The new password, kept for the completion only.
    std::string m_sPassword;
};
