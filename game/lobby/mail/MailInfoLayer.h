// The mail detail dialog: one mail by its type — a physical prize notice, phone credit with two
// phone-number boxes, an award with its grid and receive button, or plain text that scrolls — and
// the receipt with its reward pop-ups.
#pragma once

#include <string>

#include "engine/widgets/EditBox.h"
#include "game/ui/CDlgBaseDialog.h"

namespace eng {
class LabelTTF;
}
class MailInfoLayer_Award;
class MyMenuItemSprite;
class MyScrollView;
class UserMailInfo;

class MailInfoLayer : public CDlgBaseDialog, public eng::EditBoxDelegate {
public:
    // Children of the dialog.
    enum {
        kTagPhoneBox = 2001,
        kTagConfirmBox = 2002,
        kTagText = 2003,
        kTagFailure = 2004,
        kTagAward = 2005,
        kTagTextView = 2006,
        kTagAmount = 2007,
        kTagNotice = 2008
    };
    // Mail types and statuses as the mail service has them.
    enum { kTypePhoneCredit = 3, kTypePrize = 4 };
    enum { kStatusUnread = 0, kStatusRead = 1, kStatusReceived = 2 };
    // A phone number is this many characters long.
    static constexpr int kPhoneMin = 8;
    static constexpr int kPhoneMax = 11;
    static constexpr float kToastSeconds = 2;
    static constexpr float kReceiptToastSeconds = 1.5f;

    static MailInfoLayer* create(int index);
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void setTouchPriority(int priority) override;

    // Builds the content from the mail detail.
    void bindMailInfo();
    void onReceive(eng::Ref* sender);
    void onSure(eng::Ref* sender);
    void getMailInfoCallback(eng::Ref* object);
    void getMailAwardCallback(eng::Ref* object);

    void editBoxReturn(eng::EditBox* box) override;
    // The desktop's box tells only the return key by editBoxReturn: a click elsewhere also finishes a
    // box, and is checked the same way once per editing.
    void editBoxEditingDidBegin(eng::EditBox* box) override;
    void editBoxEditingDidEnd(eng::EditBox* box) override;

    // State for tests.
    UserMailInfo* getMailInfo() const { return m_pMailInfo; }
    int getIndex() const { return m_nIndex; }
    int getOpenStatus() const { return m_nOpenStatus; }
    MyMenuItemSprite* getReceiveButton() const { return m_pReceiveBtn; }
    MyMenuItemSprite* getSureButton() const { return m_pSureBtn; }
    eng::EditBox* getPhoneBox() const { return m_pPhoneBox; }
    eng::EditBox* getConfirmBox() const { return m_pConfirmBox; }
    MailInfoLayer_Award* getAward() const;
    MyScrollView* getTextView() const;

    using CDlgBaseDialog::init;

protected:
    explicit MailInfoLayer(int index) : m_nIndex(index) {}

private:
    void checkPhoneNumber(eng::EditBox* box);
    eng::LabelTTF* addText(const std::string& text, float size, const eng::Color3B& color, eng::Point at,
                           eng::Point anchor, const eng::Size& dimensions, int tag = -1);
    MyMenuItemSprite* addButton(const char* normal, const char* disabled, eng::Point at,
                                eng::SEL_MenuHandler action);
    eng::EditBox* addPhoneBox(eng::Point at, int tag, const char* placeholderKey);
    void bindPhoneCredit();
    void bindAward();
    void bindPlain();

    UserMailInfo* m_pMailInfo = nullptr;  // the detail cache holds the reference
    int m_nOpenStatus = 0;
    int m_nIndex = 0;
    int m_nMailID = 0;  // the list record's, whose detail this dialog waits for
    MyMenuItemSprite* m_pReceiveBtn = nullptr;
    MyMenuItemSprite* m_pSureBtn = nullptr;
    eng::EditBox* m_pConfirmBox = nullptr;
    eng::EditBox* m_pPhoneBox = nullptr;
    eng::EditBox* m_pChecked = nullptr;  // the box whose finished text was checked since its editing began
};
