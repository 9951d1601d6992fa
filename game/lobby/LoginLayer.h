// The stacked login dialog: name and password boxes filled from the remembered accounts, the
// drop-down of remembered accounts, login, one-key registration and the lost-password reset.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "engine/widgets/EditBox.h"
#include "game/lobby/LoginDownBox.h"
#include "game/session/ImageLoader.h"
#include "game/session/LoginSequence.h"
#include "game/session/UserData.h"
#include "game/ui/BaseLayer.h"

namespace eng {
class HttpClient;
class HttpResponse;
class Scale9Sprite;
class Sprite;
}  // namespace eng
class LoginListener;
class MyMenuItemSprite;

class LoginLayer : public BaseLayer,
                   public eng::EditBoxDelegate,
                   public OnLoginDownBoxListener,
                   public ImageLoaderCompleteListener,
                   public account::LoginSequenceListener {
public:
    enum {
        kTagArrow = 2002,
        kTagNameBox = 2003,
        kTagPasswordBox = 2004,
        kTagVerifyBox = 2005,
        kTagDropDown = 2006,
    };
    static constexpr int kMaxCodeChars = 4;
    static constexpr const char* kVerifyFile = "VeryfyImage.png";
    static const eng::Size kVerifyPictureSize;

    static LoginLayer* create(LoginListener* listener);
    ~LoginLayer() override;
    bool init() override;

    LoginListener* getListener() const { return m_pListener; }

    // The hall's own login met a code demand: verify mode as after a result 2, the name box holding
    // the name (its password when remembered), and the code picture fetched.
    void ShowVerify(const char* name);

    void onEnter() override;
    // The boxes take the priority, the second menu (the arrows over the name box) one less.
    void setTouchPriority(int priority) override;
    // Every touch is taken: an open drop-down closes; in verify mode the picture is fetched again.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void onArrowDownClicked(eng::Ref* sender);
    void onArrowUpClicked(eng::Ref* sender);
    void onClose(eng::Ref* sender);
    void onLostPwdClicked(eng::Ref* sender);
    void onQuickRegisterClicked(eng::Ref* sender);
    void onLoginClicked(eng::Ref* sender);
    void RefreshVeryfy(eng::Ref* sender);

    void onDropDownBox(const char* name, bool hasPassword, const char* password) override;
    void onDeleteItem(eng::Size& size) override;
    void onDeleteItemName(const char* name) override;
    void editBoxReturn(eng::EditBox* box) override;
    void onImageLoaderComplete() override;

    void loginCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void enterGameCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void quickRegisterCompleted(eng::HttpClient* client, eng::HttpResponse* response);

    // LoginSequenceListener: an unreadable reply or a refused record is a toast of the step's failure
    // text, a refusal the dialog of that text with the service's message (a code demand switching to
    // verify mode first); a reply after the dialog left changes nothing.
    bool LoginSequenceListener_onReply(account::LoginStep step) override;
    void LoginSequenceListener_onFailed(account::LoginStep step, int result,
                                        const std::string& message) override;
    void LoginSequenceListener_onEnteringGame() override;
    void LoginSequenceListener_onRegistered(const account::AccountReply& reply) override;
    void LoginSequenceListener_onLoggedIn() override;

    // State for the hall and tests.
    bool isVerifyMode() const { return m_bVerify; }
    eng::EditBox* getNameBox() const { return m_pNameBox; }
    eng::EditBox* getPasswordBox() const { return m_pPasswordBox; }
    eng::EditBox* getVerifyBox() const { return m_pVerifyBox; }
    eng::Sprite* getVerifyPicture() const { return m_pVerifyPicture; }
    eng::Scale9Sprite* getBoard() const { return m_pBoard; }
    MyMenuItemSprite* getLoginButton() const { return m_pLogin; }
    MyMenuItemSprite* getLostPwdButton() const { return m_pLostPwd; }
    MyMenuItemSprite* getRegisterButton() const { return m_pRegister; }
    eng::Node* getSplit() const { return m_pSplit; }
    LoginDownBox* getDropDown() const;
    MyMenuItemSprite* getArrowDown() const { return m_pArrowDown; }
    MyMenuItemSprite* getArrowUp() const { return m_pArrowUp; }

protected:
    void readAccounts();
    // The newest remembered account in the boxes, or both empty when none is left.
    void showNewestAccount();
    // The password box shows the remembered password of that name, or nothing.
    void fillPasswordFor(const std::string& name);
    const _tagUSERLIST_USER20* findAccount(const std::string& name) const;
    void closeDropDown();
    void placeDropDown(LoginDownBox* box);
    void enterVerifyMode();
    void fitVerifyPicture();
    // A reply arriving after the dialog left the screen (closed or replaced) changes nothing.
    bool isGone(const char* what) const;
    void toast(const char* key);

    bool m_bVerify = false;
    LoginListener* m_pListener = nullptr;
    _tagUSERLIST_USER20 m_aUsers[UserData::kMaxUsers] = {};
    int m_nUserCount = 0;
    bool m_bPresetName = false;
    std::string m_sPresetName;
    account::LoginSequence m_login{this,
                                   this,
                                   {static_cast<eng::SEL_HttpResponse>(&LoginLayer::loginCompleted),
                                    static_cast<eng::SEL_HttpResponse>(&LoginLayer::enterGameCompleted),
                                    static_cast<eng::SEL_HttpResponse>(&LoginLayer::quickRegisterCompleted)}};

    eng::Scale9Sprite* m_pBoard = nullptr;
    eng::Sprite* m_pNamePicture = nullptr;
    eng::EditBox* m_pNameBox = nullptr;
    eng::EditBox* m_pPasswordBox = nullptr;
    eng::EditBox* m_pVerifyBox = nullptr;
    eng::Sprite* m_pVerifyPicture = nullptr;
    MyMenuItemSprite* m_pArrowDown = nullptr;
    MyMenuItemSprite* m_pArrowUp = nullptr;
    MyMenuItemSprite* m_pLogin = nullptr;
    MyMenuItemSprite* m_pLostPwd = nullptr;
    MyMenuItemSprite* m_pRegister = nullptr;
    eng::Node* m_pSplit = nullptr;
    // Picture requests in flight, oldest first (the client completes them in that order): the
    // loader (retained) and the request, which is ours to delete once the loader reports.
    std::deque<std::pair<ImageLoader*, ImageStruct*>> m_qPictures;
};
