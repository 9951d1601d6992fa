// A seat's head at the table: the role picture in its frame, with the auto-play and offline marks;
// pressed it shows the seat's information, released it hides it.
#pragma once

#include "game/ui/widgets/MyMenuItemSprite.h"

class CMenuPlayer : public MyMenuItemSprite {
public:
    // Children of the normal image.
    enum { kTagRole = 2000, kTagComputer = 2001, kTagOffline = 2002 };
    // Kinds are the seat's view: 0 left, 1 the own seat, 2 right (mirrored).
    enum { kKindLeft = 0, kKindOwn = 1, kKindRight = 2 };
    static constexpr float kHeadScale = 0.6f;
    static constexpr float kOwnScale = 0.75f;

    // Null when the item cannot be set up.
    static CMenuPlayer* create(int kind, eng::Ref* target, eng::SEL_MenuHandler press,
                               eng::SEL_MenuHandler release);

    virtual bool init(eng::Ref* target, eng::SEL_MenuHandler press, eng::SEL_MenuHandler release);
    // The same id again builds nothing.
    virtual void SetPlayerAvatar(int avatarId);
    // The own seat's head shows neither mark.
    virtual void SetComputer(bool on);
    virtual void SetOffline(bool on);

    int GetKind() const { return m_nKind; }
    int GetAvatar() const { return m_nAvatar; }

    using MyMenuItemSprite::init;

protected:
    explicit CMenuPlayer(int kind) : m_nKind(kind) {}
    // A mark on the normal image, made on first use.
    eng::Node* mark(int tag, const char* frame, int z);

    int m_nKind;
    // -1 so that the first SetPlayerAvatar always builds the picture.
    int m_nAvatar = -1;
};
