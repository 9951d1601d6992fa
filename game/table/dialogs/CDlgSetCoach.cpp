// The coach choice dialog.
#include "game/table/dialogs/CDlgSetCoach.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/base/Format.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Coach.h"
#include "game/table/coach/CMenuCoach.h"
#include "game/table/coach/CMenuTalent.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/table/coach/CSprTalentTip.h"
#include "game/table/dialogs/CCoachItem.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/CMenuLayer.h"
#include "game/ui/Toast.h"
#include "game/ui/UiAudio.h"
#include "game/ui/UiButton.h"

namespace {

// Builds a dialog in which one coach is picked from a scrolling grid, described in a panel below
// it and handed to a listener. init builds the fixed widgets, then SetGrid must make the cells
// before SetCoachInfos can fill them and SetCurCoachID can select one. m_nSelected is the shared
// state: a tap or SetCurCoachID moves it, UpdateCurCoach redraws the panel from that cell's
// record, and Choose passes a copy of the record on and closes the layer. A CoachID of 0 stands
// for no coach throughout.
const char* const kSheet = "g_set_coach.plist";
const eng::Color3B kWhite(255, 255, 255), kBonusGreen(0, 255, 30);
constexpr float kFontSize = 22;

// Gives the all-zero record whose CoachID of 0 UpdateCurCoach and Choose test for.
tagCOACH_INFO noCoach() {
    tagCOACH_INFO c;
    std::memset(&c, 0, sizeof c);
    return c;
}

// The panel's labels are of two kinds (a bitmap font for the quality) with one way to set text.
void setText(eng::Node* label, const std::string& text) {
    // A node of neither kind, or a null one, matches no cast and is left alone.
    if (auto* ttf = dynamic_cast<eng::LabelTTF*>(label))
        ttf->setString(text);
    else if (auto* bm = dynamic_cast<eng::LabelBMFont*>(label))
        bm->setString(text);
}

// The label of that tag, made on first use and emptied.
eng::Node* ensureLabel(eng::Node* parent, int tag, bool bitmap) {
    eng::Node* label = parent->getChildByTag(tag);
    if (!label) {
        label = bitmap ? static_cast<eng::Node*>(eng::LabelBMFont::create("", "fonts/coach_quality.fnt"))
                       : eng::LabelTTF::create("", "Arial", kFontSize);
        // Callers must cope with null here; ResetCurCoach then skips that label and UpdateCurCoach
        // does not find its tag.
        if (!label) return nullptr;
        label->setAnchorPoint(eng::Point(0, 0.5f));
        parent->addChild(label, 1, tag);
    }
    setText(label, "");
    return label;
}

}  // namespace

CDlgSetCoach::CDlgSetCoach(CDlgSetCoachListener* listener) : m_pListener(listener) {
    Reset();
}

CDlgSetCoach::~CDlgSetCoach() {
    // Undoes the sheet loading done in init; it also runs when init fails, because create deletes
    // the dialog then.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

CDlgSetCoach* CDlgSetCoach::create(CDlgSetCoachListener* listener, enGAME_TYPE type) {
    CDlgSetCoach* dlg = new CDlgSetCoach(listener);
    // Until autorelease is called the dialog belongs to create alone, so a failed init is answered
    // with a plain delete.
    if (!dlg->init(type)) {
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

void CDlgSetCoach::Reset() {
    m_eType = GAME_TYPE_NONE;
    m_nSelected = -1;
}

// Cells are square and six fill the view's width: a view 780 wide gives cells of 130. Without a
// view the size is 0.
float CDlgSetCoach::ItemSize() {
    MyTableView* view = GetTableView();
    return view ? view->getViewSize().width / kColumns : 0;
}

bool CDlgSetCoach::init(enGAME_TYPE type) {
    // The sheet is loaded before any widget is made from a frame name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    if (!CDlgBaseRank::init("g_set_coach_title.png")) return false;
    // The base's set-up resets the dialog, so the type is kept only now.
    m_eType = type;

    MyTableView* view = GetTableView();
    m_pGrid = CMenuLayer::create();
    if (!view || !m_pGrid) return false;
    view->setContainer(m_pGrid);
    // The view becomes exactly two rows high while its width stays, so ItemSize gives the same
    // result later in SetGrid.
    const float s = ItemSize();
    view->setItemSize(s);
    view->setPosition(view->getPosition() + eng::Point(0, 160));
    view->setViewSize(eng::Size(view->getViewSize().width, 2 * s));
    placeScrollBar();

    const float w = m_pFrame->getContentSize().width, h = m_pFrame->getContentSize().height;
    // The frame's position is taken as its centre: at x 480 and 800 wide, its left edge is 80.
    // ResetCurCoach places everything from these two edges, so they must be set before it is
    // called.
    m_fLeft = m_pFrame->getPositionX() - w / 2;
    m_fBottom = m_pFrame->getPositionY() - h / 2;
    const float left = m_fLeft, right = m_fLeft + w, bottom = m_fBottom;

    if (eng::Scale9Sprite* panel =
            eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_set_coach_bottom_bg.png")) {
        panel->setAnchorPoint(eng::Point(0, 0));
        panel->setContentSize(eng::Size(782, 150));
        panel->setPosition(view->getPositionX(), bottom + 30);
        addChild(panel);
    }
    eng::MenuItemSprite* save =
        ui::makeButton("g_set_coach_setting.png", this, menu_selector(CDlgSetCoach::OnBtnSave));
    eng::MenuItemSprite* start =
        ui::makeButton("g_set_coach_faststart.png", this, menu_selector(CDlgSetCoach::OnBtnStart));
    // Both buttons are required, whereas the background panel above may be missing without failing
    // the dialog.
    if (!save || !start) return false;
    save->setAnchorPoint(eng::Point(1, 0.5f));
    save->setPosition(right - 30, bottom + 148);
    AddMenuItem(save, 0, -1);
    start->setAnchorPoint(eng::Point(1, 0.5f));
    start->setPosition(right - 30, bottom + 70);
    // Start gets a tag of its own because BTN_EnableStartBtn looks it up later; save is never
    // looked up here and goes without.
    AddMenuItem(start, 0, kTagStart);
    eng::Sprite* split = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_split.png");
    split->setPosition(left + 490, bottom + 106);
    split->setScaleX(0.75f);
    addChild(split);

    // This first call creates the panel's labels, coach picture and talent items, all blank. Only
    // the coach picture is required for success; the other users of these widgets check for
    // missing ones.
    ResetCurCoach();
    return MenuItem(kTagCoach) != nullptr;
}

// Keeps three levels apart: grid and cells at the given value, the table view one below and the
// button menu two below. For example, -128 gives -128, -129 and -130. Cells made later take their
// value from the grid in SetGrid.
void CDlgSetCoach::setTouchPriority(int priority) {
    CDlgBaseRank::setTouchPriority(priority);
    if (m_pGrid) {
        m_pGrid->setTouchPriority(priority);
        for (int i = 0; i < kMaxCells; ++i)
            if (CCoachItem* cell = GetCell(i)) cell->setTouchPriority(priority);
    }
    if (MyTableView* view = GetTableView()) view->setTouchPriority(priority - 1);
    if (CCMyMenu* menu = GetMenu()) menu->setTouchPriority(priority - 2);
}

CCoachItem* CDlgSetCoach::GetCell(int slot) const {
    // The range check lets callers pass -1 for "nothing selected" and also ends the open loop in
    // SetCurCoachID once the slots run out.
    if (!m_pGrid || slot < 0 || slot >= kMaxCells) return nullptr;
    return dynamic_cast<CCoachItem*>(m_pGrid->getChildByTag(kTagCell0 + slot));
}

void CDlgSetCoach::SetGrid(int open, int total) {
    MyTableView* view = GetTableView();
    if (!view || !m_pGrid) return;
    // The clamp bounds the cells made to 0 to 120, whatever count is passed in.
    total = std::max(0, std::min(total, kMaxCells));
    const float s = ItemSize();
    // Rounds up to whole rows: 6 cells give 5 / 6 + 1 = 1 row, 13 give 12 / 6 + 1 = 3. A total of
    // 0 still counts as one row.
    const int rows = (total - 1) / kColumns + 1;
    const float height = rows * s;
    // Through the view, so that its scroll limits follow the new size.
    view->setContentSize(eng::Size(kColumns * s, height));
    // Scrolls to the top row. With three rows in the two-row view the offset is 2s - 3s = -s,
    // which pushes the lowest row out below.
    view->setContentOffset(eng::Point(0, view->getViewSize().height - height), false);
    // New cells take the priority the grid's menu already has, so cells added after
    // setTouchPriority match the older ones.
    const int priority = m_pGrid->GetMenu() ? m_pGrid->GetMenu()->getTouchPriority() : getTouchPriority();
    for (int i = 0; i < total; ++i) {
        if (GetCell(i)) continue;
        CCoachItem* cell = CCoachItem::create(i >= open);
        if (!cell) continue;
        const int column = i % kColumns, row = i / kColumns;
        // Rows are counted from the top but y runs upwards, hence the subtraction. In three rows,
        // slot 7 is column 1, row 1, and its centre lies at (1.5s, 1.5s).
        cell->setPosition(column * s + s / 2, height - row * s - s / 2);
        // The tag encodes the slot: GetCell finds the cell by it and OnBtnCoachSelect turns it
        // back into a slot.
        m_pGrid->addChild(cell, 1, kTagCell0 + i);
        cell->setTouchPriority(priority);
    }
}

// Needs the cells from SetGrid and stops at the first slot without one. The panel is not redrawn
// here; a following SetCurCoachID does that.
void CDlgSetCoach::SetCoachInfos(tagCOACH_INFO* coaches, int n) {
    if (!coaches) return;
    for (int i = 0; i < n; ++i) {
        CCoachItem* cell = GetCell(i);
        if (!cell) break;
        cell->SetCoachInfo(&coaches[i], this, menu_selector(CDlgSetCoach::OnBtnCoachSelect));
    }
}

void CDlgSetCoach::SetCurCoachID(int id) {
    for (int slot = 0; CCoachItem* cell = GetCell(slot); ++slot) {
        const int coachId = cell->GetCoachInfo().CoachID;
        // The search ends at the first empty record, so coaches must fill the slots from 0 without
        // gaps. It also means an id of 0 never selects anything.
        if (coachId == 0) return;
        if (coachId != id) continue;
        if (slot != m_nSelected) {
            if (CCoachItem* previous = GetCell(m_nSelected)) previous->SetSelect(false);
            m_nSelected = slot;
            cell->SetSelect(true);
        }
        // Runs even when the slot was already selected, so that the panel picks up a record that
        // has changed in that cell.
        UpdateCurCoach();
        return;
    }
}

tagCOACH_INFO CDlgSetCoach::GetCurCoachInfo() {
    // A selection of -1 yields no cell and therefore the all-zero record.
    CCoachItem* cell = GetCell(m_nSelected);
    return cell ? cell->GetCoachInfo() : noCoach();
}

void CDlgSetCoach::BTN_EnableStartBtn(bool enable) {
    if (eng::MenuItem* start = MenuItem(kTagStart)) start->setEnabled(enable);
}

// Blanks the panel, creating on the first call whatever does not exist yet and reusing it
// afterwards. It leaves m_nSelected and the cell's highlight untouched, so an empty cell can stay
// selected over a blank panel.
void CDlgSetCoach::ResetCurCoach() {
    const float left = m_fLeft, bottom = m_fBottom;
    const float nameX = left + 208, qualityX = left + 462;

    auto* coach = dynamic_cast<CMenuCoach*>(MenuItem(kTagCoach));
    if (!coach) {
        coach = CMenuCoach::create(nullptr, this, menu_selector(CDlgSetCoach::OnBtnCoachDown),
                                   menu_selector(CDlgSetCoach::OnBtnCoachUp));
        if (coach) {
            coach->setPosition(left + 120, bottom + 106);
            AddMenuItem(coach, 0, kTagCoach);
        }
    } else {
        coach->SetCoachInfo(nullptr);
    }
    if (coach) coach->setVisible(false);

    if (eng::Node* name = ensureLabel(this, kTagName, false)) {
        name->setPosition(nameX, bottom + 160);
        name->setColor(kWhite);
        setText(name, "");
    }
    if (eng::Node* title = ensureLabel(this, kTagQualityTitle, false)) {
        title->setPosition(qualityX, bottom + 160);
        setText(title, "品质");
        title->setVisible(false);
    }
    if (eng::Node* quality = ensureLabel(this, kTagQuality, true)) {
        quality->setScale(0.8f);
        quality->setPosition(qualityX + 50, bottom + 160);
        setText(quality, "");
    }
    // Each figure is a main label with a green bonus label beside it. The bonus position set here
    // is provisional, since UpdateCurCoach moves it behind the actual text.
    const struct {
        int tag, bonus;
        float x;
    } figures[] = {{kTagRecover, kTagRecoverBonus, nameX}, {kTagDouble, kTagDoubleBonus, qualityX}};
    for (const auto& f : figures) {
        eng::Node* main = ensureLabel(this, f.tag, false);
        eng::Node* bonus = ensureLabel(this, f.bonus, false);
        if (!main || !bonus) continue;
        main->setPosition(f.x, bottom + 130);
        setText(main, "");
        bonus->setColor(kBonusGreen);
        bonus->setPosition(f.x + 5, bottom + 130);
        setText(bonus, "");
    }
    for (int i = 0; i < kTalents; ++i) {
        auto* talent = dynamic_cast<CMenuTalent*>(MenuItem(kTagTalent0 + i));
        if (!talent) {
            talent = CMenuTalent::create(nullptr, this, menu_selector(CDlgSetCoach::OnBtnTalentDown),
                                         menu_selector(CDlgSetCoach::OnBtnTalentUp));
            if (!talent) continue;
            talent->setAnchorPoint(eng::Point(0, 0.5f));
            talent->setScale(0.62f);
            // Talents stand in one row, 76 apart: the first at left + 208, the seventh at left +
            // 208 + 456 = left + 664.
            talent->setPosition(nameX + 76 * i, bottom + 70);
            AddMenuItem(talent, 0, kTagTalent0 + i);
        } else {
            talent->SetTalentInfo(nullptr);
        }
        talent->setVisible(false);
    }
    // An open tip describes the coach just cleared, so it must go even if the release handler has
    // not run.
    removeChildByTag(kTagCoachTip, true);
    removeChildByTag(kTagTalentTip, true);
}

// Fills the widgets made by ResetCurCoach from the selected record, or falls back to the blank
// panel when the selection holds no coach. Each widget is looked up by tag, and a missing one is
// skipped.
void CDlgSetCoach::UpdateCurCoach() {
    const tagCOACH_INFO c = GetCurCoachInfo();
    if (c.CoachID == 0) {
        ResetCurCoach();
        return;
    }
    if (auto* coach = dynamic_cast<CMenuCoach*>(MenuItem(kTagCoach))) {
        coach->SetCoachInfo(&c);
        coach->setVisible(true);
    }
    if (auto* name = getChildByTag(kTagName)) {
        // The name is a fixed-size field, so its size is passed along with it for the conversion
        // to label text.
        setText(name, Charset::convertText(1, c.CoachName, sizeof c.CoachName));
        name->setColor(Coach::getColor(c.Quality));
    }
    if (eng::Node* title = getChildByTag(kTagQualityTitle)) title->setVisible(true);
    if (auto* quality = getChildByTag(kTagQuality)) {
        std::string text = Coach::getQualityName(c.Quality)->getString();
        if (c.Rare == 2) text += "·稀有";
        setText(quality, text);
    }
    // Base and quality parts are added into the main figure, while the power part is shown
    // separately. A base of 10, quality 5 and power 3 read as 15 and "(+3)"; a power part below 1
    // leaves the bonus empty.
    const struct {
        int tag, bonusTag;
        std::string main, bonus;
    } figures[] = {
        {kTagRecover, kTagRecoverBonus,
         eng::boundedFormat("运气回复 %d", c.BaseRpRecover + c.QualityRpRecover),
         c.PowerRpRecover >= 1 ? eng::boundedFormat("(+%d)", c.PowerRpRecover) : std::string()},
        {kTagDouble, kTagDoubleBonus, eng::boundedFormat("运气翻倍 %d%%", c.BaseRpDouble + c.QualityRpDouble),
         c.PowerRpDouble >= 1 ? eng::boundedFormat("(+%d%s)", c.PowerRpDouble, "%") : std::string()},
    };
    for (const auto& f : figures) {
        auto* main = getChildByTag(f.tag);
        auto* bonus = getChildByTag(f.bonusTag);
        if (!main || !bonus) continue;
        setText(main, f.main);
        setText(bonus, f.bonus);
        // Must follow setText, because the main label's width depends on its new text. The label
        // is anchored at its left edge: at x 200 and 120 wide at scale 1, the bonus starts at 325.
        bonus->setPositionX(main->getPositionX() + main->getContentSize().width * main->getScaleX() + 5);
    }
    for (int i = 0; i < kTalents; ++i) {
        auto* talent = dynamic_cast<CMenuTalent*>(MenuItem(kTagTalent0 + i));
        if (!talent) continue;
        const tagCOACH_TALENT& t = c.Talents[i];
        talent->SetTalentInfo(ConvertTalentInfo(t.TalentID, t.TalentSort, t.Star));
        talent->setVisible(true);
    }
}

void CDlgSetCoach::OnBtnCoachSelect(eng::Ref* sender) {
    ui::audio().playPressEffect();
    auto* item = dynamic_cast<eng::Node*>(sender);
    // The sender's tag carries the slot: 2133 - 2128 = 5. A sender that is no node becomes -1,
    // which GetCell rejects.
    const int slot = item ? item->getTag() - kTagCell0 : -1;
    CCoachItem* cell = GetCell(slot);
    if (!cell || slot == m_nSelected) return;
    // The old cell is released before m_nSelected changes, since that index is the only record of
    // which cell is highlighted.
    if (CCoachItem* previous = GetCell(m_nSelected)) previous->SetSelect(false);
    m_nSelected = slot;
    cell->SetSelect(true);
    UpdateCurCoach();
}

void CDlgSetCoach::Choose(eng::Ref* sender, bool start) {
    // A null sender lets code trigger the choice without the click sound.
    if (sender) ui::audio().playPressEffect();
    tagCOACH_INFO c = GetCurCoachInfo();
    // With no coach selected the user gets a hint and the dialog stays open for another try.
    if (c.CoachID == 0) {
        Toast::show("请先选择一个教练", kToastSeconds, this);
        return;
    }
    if (m_pListener) {
        if (start)
            m_pListener->DlgSetCoachStart(&c);
        else
            m_pListener->DlgSetCoachSave(&c);
    }
    // Closing comes last, after the listener has returned; with no listener the dialog just
    // closes.
    CloseLayer();
}

void CDlgSetCoach::OnBtnStart(eng::Ref* sender) {
    Choose(sender, true);
}

void CDlgSetCoach::OnBtnSave(eng::Ref* sender) {
    Choose(sender, false);
}

void CDlgSetCoach::OnBtnCoachDown(eng::Ref* sender) {
    auto* item = dynamic_cast<CMenuCoach*>(sender);
    // One tip at a time: a second press while a tip is up does nothing, nor does a press on an
    // empty coach. OnBtnCoachUp removes the tip on release.
    if (!item || getChildByTag(kTagCoachTip) || item->GetCoachInfo().CoachID == 0) return;
    if (CSprCoachTip* tip = CSprCoachTip::create(&item->GetCoachInfo(), m_eType, true)) {
        tip->setAnchorPoint(eng::Point(0, 0));
        tip->setPosition(item->getPosition() + eng::Point(0, 60));
        addChild(tip, 1, kTagCoachTip);
    }
}

void CDlgSetCoach::OnBtnCoachUp(eng::Ref*) {
    removeChildByTag(kTagCoachTip, true);
}

void CDlgSetCoach::OnBtnTalentDown(eng::Ref* sender) {
    auto* item = dynamic_cast<CMenuTalent*>(sender);
    // Talent places without a record, or with an ID below 1, have nothing to explain and open no
    // tip.
    if (!item || getChildByTag(kTagTalentTip) || !item->GetTalentInfo() || item->GetTalentInfo()->ID < 1)
        return;
    if (CSprTalentTip* tip = CSprTalentTip::create(item->GetTalentInfo(), m_eType, true)) {
        tip->setAnchorPoint(eng::Point(0, 0));
        tip->setPosition(item->getPosition() + eng::Point(0, 30));
        addChild(tip, 1, kTagTalentTip);
    }
}

void CDlgSetCoach::OnBtnTalentUp(eng::Ref*) {
    removeChildByTag(kTagTalentTip, true);
}
