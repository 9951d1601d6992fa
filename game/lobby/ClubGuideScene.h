// The first-time club guide before the League: the region map, the club list, the chosen club's region,
// marker, logo, name and line, and the join with its tutorial tip that sends the player on to the League.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "game/ui/BaseScene.h"
#include "game/ui/widgets/MyTableView.h"

namespace eng {
class Array;
class Scale9Sprite;
class Scene;
class Sprite;
}  // namespace eng
class ClubInfo;

class ClubGuideScene : public BaseScene, public MyTableViewDelegate, public MyTableViewDataSource {
public:
    enum {
        kTagJoin = 2001,
        kTagMarker = 2002,
        kTagInfoPanel = 2003,
        kTagLogoFrame = 2004,
        kTagLogo = 2005,
        kTagName = 2006,
        kTagText = 2007,
        kTagRowName = 2009,
        kTagRowButton = 2110,
        kTagRegionBase = 2210,  // + region id 1..35
        kTagGuide = 2211,
    };
    static constexpr int kRegions = 35;
    static constexpr int kVisibleRows = 6;
    static const eng::Color3B kRegionTint;
    static const eng::Color3B kRowChosen;

    static eng::Scene* scene();
    static ClubGuideScene* create();
    ~ClubGuideScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The region's line (UTF-8) and marker point on the map for a region id given as text; an id outside
    // 1..35 has the empty line and the point (0, 0).
    static std::string getTitle(const std::string& provinceId);
    static eng::Point getPointPosition(const std::string& provinceId);
    // The region id of a text, 0 when it is not one of 1..35.
    static int regionOf(const std::string& provinceId);

    void onShow(int clubId);
    void onSelectClub(eng::Ref* sender, unsigned int event);
    void onAddClub(eng::Ref* sender);
    // Named after what the original arrows call: the up arrow runs onDown, the down arrow onUp.
    void onDown(eng::Ref* sender);
    void onUp(eng::Ref* sender);
    void onGuide_0(eng::Ref* sender, unsigned int how);

    void getClubListCallback(eng::Ref* object);
    void addClubCallback(eng::Ref* object);

    bool baseKeyBackClicked() override;

    // The table's source and delegate: rows select through their buttons only.
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView*, MyTableViewCell*) override {}

    // State for tests.
    MyTableView* getTable() const { return m_pTable; }
    ClubInfo* getSelectedClub() const { return m_pSelected; }
    eng::Sprite* getHighlightedRegion() const { return m_pRegion; }
    int getClubCount() const { return m_nClubCount; }
    float getRowHeight() const { return m_fRowHeight; }
    // The map's horizontal shift on screens wider than the design.
    float getMapShift() const { return m_fShift; }

    using BaseScene::init;
    using BaseScene::onEnter;

protected:
    void backToHall();
    ClubInfo* clubAt(unsigned int index) const;
    void colourRows();
    void buildInfoPanel();

    eng::Array* m_pClubs = nullptr;  // retained
    ClubInfo* m_pSelected = nullptr;
    eng::Scale9Sprite* m_pListPanel = nullptr;
    eng::Sprite* m_pRegion = nullptr;
    float m_fCellWidth = 0, m_fRowHeight = 0;
    float m_fListWidth = 0, m_fListHeight = 0;
    int m_nSelectedClub = 0;
    MyTableView* m_pTable = nullptr;
    // Whether a row was chosen yet (the first row's club is chosen when that row is first built).
    bool m_bRowChosen = false;
    int m_nClubCount = 0;
    float m_fShift = 0;
};
