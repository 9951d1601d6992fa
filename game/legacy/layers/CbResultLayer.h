// The legacy table's end of a hand: who won, each chair's stamina change and score, the bouts the user has
// reached, with leave, buy-stamina and play-on buttons; untouched for 32 s it moves on to the rest scene.
#pragma once

#include "game/legacy/core/CbRecords.h"
#include "game/legacy/core/CbScenes.h"
#include "game/ui/BaseLayer.h"

class CbGameData;
class CbResultLayerListener;

class CbResultLayer : public BaseLayer, public legacy::ICbResultLayer {
public:
    enum {
        kTagWinLose = 3001,
        kTagBouts = 3002,
        kTagName0 = 3010,   // + chair
        kTagHp0 = 3020,     // + chair: the stamina change
        kTagScore0 = 3030,  // + chair: the hand's score
        kTagBadge = 3040,   // the banker's or farmer's badge on the user's row
        kTagMyBack = 3041,  // the backing of the user's row
        kTagLeave = 3050,   // the buttons, menu items of the layer
        kTagHeal = 3051,
        kTagContinue = 3052,
    };
    static constexpr int kAutoNextSeconds = 32;
    static constexpr int kRestShortened = 60;

    // The seats are the table's by view index (1 the user's); the result is read while the layer is built
    // and not kept. Null when init fails or a record is missing.
    static CbResultLayer* create(const ZP_SOLOPLAYER (&seats)[3], const legacy::CbHandResult* result,
                                 CbResultLayerListener* listener);
    // The table state's seats at the end of the hand.
    static CbResultLayer* create(const CbGameData& data, const legacy::CbHandResult* result,
                                 CbResultLayerListener* listener);

    // Whether the user won: as the banker when the banker won, else when the banker lost.
    static bool UserWon(int userChair, const GameCB::tagGAME_WIN_RESULT& result);
    // A figure as the rows write it: "+ %d", "- %d" of its magnitude, "0".
    static std::string FigureText(int value);
    // The rest time handed to the rest scene: the room's rest less 60 s, never below 0.
    static int RestAfterResult(int roomRestSeconds);

    void onEnter() override;
    void onExit() override;
    // Every second; the 32nd moves on to the rest scene.
    void updateSecond(float dt);
    void NTF_OnRoomClose() override;

    void onBack(eng::Ref* sender);
    void onLeaveRoomOk(eng::Ref* sender, unsigned int how);
    void onAddHp(eng::Ref* sender);
    void onAddHpOk(eng::Ref* sender, unsigned int how);
    void onNext(eng::Ref* sender);
    // The back key does nothing while the layer is on top.
    bool baseKeyBackClicked() override { return false; }

    bool IsWon() const { return m_bWon; }
    int GetSeconds() const { return m_nSeconds; }
    bool IsCounting() const { return m_bCounting; }

    using BaseLayer::init;

protected:
    CbResultLayer() = default;
    bool init(const ZP_SOLOPLAYER (&seats)[3], const legacy::CbHandResult& result);
    void addRow(int chair, const ZP_SOLOPLAYER* seat, bool own, const GameCB::tagGAME_WIN_RESULT& r,
                const eng::Point& centre);

    CbResultLayerListener* m_pListener = nullptr;
    int m_nSeconds = 0;
    bool m_bCounting = false;
    bool m_bWon = false;
};
