// The mailbox screen: the held mail list with a state icon per row, refetched only when the
// mailbox tick says it changed, and the detail dialog of a touched row.
#pragma once

#include "game/ui/BaseLayer.h"
#include "game/ui/widgets/MyTableView.h"

class UserMailInfo;

class MailLayer : public BaseLayer, public MyTableViewDelegate, public MyTableViewDataSource {
public:
    // Children of the screen (the table) and of each row.
    enum {
        kTagTable = 2001,
        kTagTitle = 2002,
        kTagSender = 2003,
        kTagTime = 2004,
        kTagArrow = 2005,
        kTagRowBack = 2006,
        kTagIcon = 2007
    };
    static constexpr float kLoadDelay = 0.1f;
    static constexpr int kVisibleRows = 5;

    static MailLayer* create();
    ~MailLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void setTouchPriority(int priority) override;

    // Builds, refreshes or hides the list from the mail service's list.
    void GetMail();
    void MyInitLoad(float dt);
    void onClose(eng::Ref* sender);

    void checkUpdateTimeCallback(eng::Ref* object);
    void getMailCallback(eng::Ref* object);
    void updateMailCallback(eng::Ref* object);

    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView* table, MyTableViewCell* cell) override;

    // The row's state icon by type, status and award.
    static const char* iconFrame(const UserMailInfo* mail);

    // State for tests.
    MyTableView* getTable() const;
    int getMailCount() const { return m_nMailCount; }
    eng::Size getCellSize() const { return eng::Size(m_fCellWidth, m_fCellHeight); }
    MyTableViewCell* getTouchedCell() const { return m_pTouchedCell; }

    using BaseLayer::init;

private:
    void fillCell(MyTableViewCell* cell, unsigned int index);
    void setIcon(MyTableViewCell* cell, const char* frame);

    float m_fCellWidth = 0;
    float m_fCellHeight = 0;
    float m_fListWidth = 0;
    float m_fListHeight = 0;
    int m_nMailCount = 0;
    MyTableViewCell* m_pTouchedCell = nullptr;  // not owned: the table keeps its cells
};
