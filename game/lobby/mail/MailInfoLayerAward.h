// The award grid of the mail detail: one cell per reward above zero, three to a row, and the
// mail's coach as a last cell whose press-and-hold shows the coach's tip.
#pragma once

#include "engine/scene/Sprite.h"

class CCMyMenu;
class MyMenuItemSprite;
class UserMailInfo;

class MailInfoLayer_Award : public eng::Sprite {
public:
    enum { kTagCoachTip = 123 };
    static constexpr float kItemScale = 1.2f;
    static constexpr float kIconScale = 0.9f;
    static constexpr float kCoachScale = 0.738f;
    static constexpr int kColumns = 3;

    static MailInfoLayer_Award* create(UserMailInfo* mail);
    bool init(UserMailInfo* mail);
    void setTouchPriority(int priority);

    void onShowCoach(eng::Ref* sender);
    void onHideCoach(eng::Ref* sender);

    // State for tests: the cells in order (reward cells, then the coach's), the coach's button.
    int getItemCount() const { return m_nItems; }
    eng::Node* getItem(int n) const;
    MyMenuItemSprite* getCoachButton() const { return m_pCoachBtn; }
    CCMyMenu* getMenu() const { return m_pMenu; }

    using eng::Sprite::init;

private:
    eng::Point cellPosition(int n) const;

    UserMailInfo* m_pMailInfo = nullptr;  // not owned: the detail cache holds it
    CCMyMenu* m_pMenu = nullptr;
    MyMenuItemSprite* m_pCoachBtn = nullptr;
    eng::Size m_tItem;
    int m_nItems = 0;
};
