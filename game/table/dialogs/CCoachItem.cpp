// A slot of the coach choice grid.
#include "game/table/dialogs/CCoachItem.h"

#include <cstring>

#include "engine/input/Touch.h"
#include "engine/widgets/Menu.h"
#include "game/table/coach/CMenuCoach.h"
#include "game/ui/widgets/MyScrollView.h"

namespace {

// The cells sit in a clipped scroll view: a cell scrolled out of sight is not drawn, so it must not
// be hit either. A menu tests its items' bounds alone, whatever clips them.
class ClippedMenu : public eng::Menu {
public:
    static ClippedMenu* create() { return eng::createAutoreleased<ClippedMenu>(); }
    // Climbs the parents to the nearest MyScrollView and refuses a touch outside its view
    // rectangle. Without such a view above it, the menu tests its items as usual.
    eng::MenuItem* itemForTouch(eng::Touch* touch) override {
        for (eng::Node* n = getParent(); n; n = n->getParent())
            if (auto* view = dynamic_cast<MyScrollView*>(n)) {
                if (!view->getViewRect().containsPoint(touch->getLocation())) return nullptr;
                break;
            }
        return eng::Menu::itemForTouch(touch);
    }
};

}  // namespace

// A cell is made empty, and SetCoachInfo puts a coach button into its menu afterwards. Init has to
// succeed first, as it makes that menu.
CCoachItem* CCoachItem::create(bool locked) {
    CCoachItem* cell = new CCoachItem();
    if (!cell->Init(locked)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

CCoachItem::~CCoachItem() = default;

bool CCoachItem::Init(bool locked) {
    if (!eng::Sprite::init()) return false;
    // The frame picture gives the cell its size, which centres the lock here and the coach button
    // later.
    setDisplayFrameWithName("g_set_coach_item.png");
    if (locked) {
        eng::Sprite* lock = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_set_coach_item_lock.png");
        lock->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        // The lock sprite is itself the locked state: IsLocked looks for this tag.
        addChild(lock, 1, kTagLock);
    }
    m_pMenu = ClippedMenu::create();
    if (!m_pMenu) return false;
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 2);
    return true;
}

// The cell's own tag must be set before this call, because the button takes it here. The menu
// holds the button and m_pCoach is a plain pointer to it, so it is cleared along with the removal;
// if no new button can be made, the cell is left empty.
void CCoachItem::SetCoachInfo(const tagCOACH_INFO* coach, eng::Ref* target, eng::SEL_MenuHandler selector) {
    if (m_pCoach) {
        m_pMenu->removeChild(m_pCoach, true);
        m_pCoach = nullptr;
    }
    CMenuCoach* item = CMenuCoach::create(coach, target, selector);
    if (!item) return;
    item->setAnchorPoint(eng::Point(0.5f, 0.5f));
    item->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    m_pMenu->addChild(item, 0, getTag());
    m_pCoach = item;
}

// Returns the record by value, so the result stays usable after the coach is replaced.
tagCOACH_INFO CCoachItem::GetCoachInfo() const {
    if (m_pCoach) return m_pCoach->GetCoachInfo();
    tagCOACH_INFO none;
    std::memset(&none, 0, sizeof none);
    return none;
}

void CCoachItem::SetSelect(bool select) {
    if (m_pCoach) m_pCoach->SetSelect(select);
}

void CCoachItem::setTouchPriority(int priority) {
    if (m_pMenu) m_pMenu->setTouchPriority(priority);
}
