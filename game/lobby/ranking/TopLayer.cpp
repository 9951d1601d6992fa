// The worth ranking.
#include "game/lobby/ranking/TopLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Array.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/rules/KorCards.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/UserTop.h"
#include "game/ui/widgets/MyTableView.h"
#include "game/ui/widgets/VisibleRect.h"

// Shows the worth ranking as a table fed by one service answer. Entering the scene subscribes to
// the answer and then requests the list; the callback swaps in the new array and refreshes the
// table, which asks back for the row count and for the content of single rows. The array is the
// state these methods share: the layer holds its own reference to it, and Reset gives that up.
// Until a first successful answer the table has no rows.
const eng::Color3B TopLayer::kOwnRow(244, 245, 5);

namespace {

const eng::Color3B kWhite(255, 255, 255);
constexpr float kLogoScale = 0.45f;
constexpr float kTitleScale = 0.6f;

// May return null when the label cannot be created; the row code tests for that and leaves out
// just that column.
eng::LabelTTF* text(const std::string& value, int size, const eng::Color3B& colour) {
    eng::LabelTTF* label = eng::LabelTTF::create(value, "Arial", size);
    if (label) label->setColor(colour);
    return label;
}

}  // namespace

// A failed init still runs the destructor through delete, so the sprite frames loaded at its start
// are unloaded again.
TopLayer* TopLayer::create() {
    auto* layer = new TopLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TopLayer::~TopLayer() {
    // The frames go before the texture they point into. The texture is looked up first because it
    // may not be in the cache.
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("top.plist");
    eng::TextureCache* textures = eng::Director::getInstance()->getTextureCache();
    if (eng::Texture2D* texture = textures ? textures->textureForKey("top.pvr.ccz") : nullptr)
        textures->removeTexture(texture);
    // In a destructor this virtual call runs TopLayer's own Reset, which drops the last reference
    // to the list held here.
    Reset();
}

bool TopLayer::init() {
    // Loaded ahead of the base init and the tab title, which are given picture names, so that
    // names from this sheet can already be found.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("top.plist");
    if (!CDlgBaseRank::init("top_title_price.png")) return false;
    // With no tabs the title stands in the board's top: the header and the list begin below it.
    const eng::Size view = GetViewSize();
    // A view 600 high leaves 500 for header and list; one lower than the band is held at 0 instead
    // of going negative.
    SetViewSize(eng::Size(view.width, std::max(0.0f, view.height - kTitleBand)));
    InsertTabTitle(nullptr, "table_title_price.png");
    return true;
}

void TopLayer::onEnter() {
    CDlgBaseRank::onEnter();
    // The observer is registered before the request goes out, so that even an immediate answer
    // finds it. Each entry asks again, while the rows of an earlier answer stay until a new list
    // replaces them.
    eng::NotificationCenter::getInstance().addObserver(this, &TopLayer::getUserTopCallback,
                                                       "TopLayer::getUserTopCallback");
    showLoadingIcon(VisibleRect::center());
    UserTop::instance()->getPriceTopList(1);
}

void TopLayer::onExit() {
    // An answer that arrives after the layer has left the stage no longer reaches the callback.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
    CDlgBaseRank::onExit();
}

// Clearing the pointer makes a repeated call harmless and lets the row count fall to 0. Row
// pointers obtained from getTopInfo must not be used afterwards.
void TopLayer::Reset() {
    // A list of an earlier answer goes with it: rows read only the list they were built from.
    if (m_pList) m_pList->release();
    m_pList = nullptr;
}

UserTopInfo* TopLayer::getTopInfo(int index) const {
    if (!m_pList || index < 0 || static_cast<std::size_t>(index) >= m_pList->count()) return nullptr;
    return m_pList->at<UserTopInfo>(static_cast<std::size_t>(index));
}

unsigned int TopLayer::numberOfCellsInTableView(MyTableView*) {
    return m_pList ? static_cast<unsigned int>(m_pList->count()) : 0;
}

// The limit counts GBK bytes, so the name is converted, cut and converted back. In GBK a Chinese
// character takes two bytes, so 12 bytes hold six of them or twelve ASCII letters; cutting the
// UTF-8 text would give other lengths.
std::string TopLayer::shownName(const std::string& name) {
    const std::string gbk = Charset::convertText(2, name.c_str(), static_cast<long>(name.size()));
    const std::string cut = KorConvertUserName(gbk.c_str(), kNameBytes);
    return Charset::convertText(1, cut.c_str(), static_cast<long>(cut.size()));
}

void TopLayer::getUserTopCallback(eng::Ref* object) {
    hideLoadingIcon();
    auto* info = dynamic_cast<HttpCallBackInfo*>(object);
    // A failed answer, or one whose data is not an array, keeps the rows already shown. The icon
    // is hidden and the table refreshed in either case.
    if (info && info->success) {
        if (auto* rows = dynamic_cast<eng::Array*>(info->getData())) {
            Reset();
            m_pList = rows;
            // The list must outlive this callback, so the layer takes a reference of its own,
            // which Reset later releases.
            m_pList->retain();
        }
    }
    UpdateTableView();
}

void TopLayer::tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) {
    UserTopInfo* row = getTopInfo(static_cast<int>(index));
    if (!cell || !row) return;
    const float y = size.height / 2;
    // Column positions shrink with a narrow row but are not stretched in a wide one: width 800
    // gives 0.8 and puts the worth column at 528, width 1200 gives 1 and 660. A width of 0 also
    // gives 1.
    const float s = size.width > 0 ? std::min(1.0f, size.width / kRowDesignWidth) : 1;
    const bool own = row->UserID == Global::instance()->UserInfo->UserID;
    const eng::Color3B colour = own ? kOwnRow : kWhite;
    // The user's own row put first by the service stands apart from the list: its rank is written out.
    const bool medal = row->Rank >= 1 && row->Rank <= kMedalRanks && !(index == 0 && own);
    // With rank 2, the user's own row at index 0 shows the number "2", while a row at index 1
    // shows the picture rank_order_2.png. Ranks below 1 or above 3 are written as numbers too.
    if (medal) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "rank_order_%d.png", row->Rank);
        eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
        picture->setPosition(76 * s, y);
        cell->addChild(picture, 1, kTagRowMedal);
    } else if (eng::LabelTTF* rank = text(std::to_string(row->Rank), 28, colour)) {
        rank->setPosition(76 * s, y);
        cell->addChild(rank, 1, kTagRowRank);
    }
    if (eng::LabelTTF* name = text(shownName(row->UserName), 34, colour)) {
        name->setPosition(238 * s, y);
        cell->addChild(name, 1, kTagRowName);
    }
    const std::string club = Club::instance()->getClubName(row->ClubID);
    if (eng::LabelTTF* label = text(club, 28, colour)) {
        label->setAnchorPoint(eng::Point(0, 0.5f));
        label->setPosition(460 * s, y);
        cell->addChild(label, 1, kTagRowClub);
    }
    // The name "--" is still written in the club column, but no logo is looked up for it.
    if (club != "--") {
        if (eng::Sprite* logo = Club::instance()->getClubLogoSprite(row->ClubID)) {
            logo->setScale(kLogoScale);
            logo->setAnchorPoint(eng::Point(1, 0.5f));
            // The logo is anchored at its right edge and the name at its left, so they meet with a
            // gap of 4: at full width the logo ends at 456 and the name starts at 460.
            logo->setPosition(460 * s - 4, y);
            cell->addChild(logo, 1, kTagRowLogo);
        }
    }
    if (eng::LabelTTF* price = text(std::to_string(row->Price), 28, colour)) {
        price->setPosition(660 * s, y);
        cell->addChild(price, 1, kTagRowPrice);
    }
    eng::Sprite* title =
        eng::Sprite::createWithSpriteFrameNameOrEmpty("worthtitle_" + std::to_string(row->PriceID) + ".png");
    title->setScale(kTitleScale);
    title->setPosition(900 * s, y);
    cell->addChild(title, 1, kTagRowTitle);
}
