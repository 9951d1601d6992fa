// The customer-service conversation page: the user's messages on the right, the service's on the left,
// the service's welcome on top, and a box to write a new one; the conversation is fetched on entry and
// after each message the service took.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/widgets/EditBox.h"
#include "game/ui/BaseLayer.h"

namespace eng {
class Array;
class HttpClient;
class HttpResponse;
}  // namespace eng
class FeedBackInfo;
class FeedBackMsg;
class MyScrollView;

class FeedBackLayer : public BaseLayer, public eng::EditBoxDelegate {
public:
    enum {
        kTagBackground = 100,
        kTagPanel = 101,
        kTagEditBox = 102,
        kTagScrollView = 103,
        kTagSend = 104,
        kTagDelete = 105,
        kTagClose = 106
    };
    static constexpr int kMaxChars = 120;
    // A text of at most this many bytes is refused as too short.
    static constexpr std::size_t kTooShort = 8;
    static constexpr float kToastSeconds = 2;
    static const char* const kWelcome;
    static const char* const kEmptyTip;
    static const char* const kShortTip;

    static FeedBackLayer* create();
    ~FeedBackLayer() override;
    bool init() override;
    void onEnter() override;
    void setTouchPriority(int priority) override;

    void onSend(eng::Ref* sender);
    void onDel(eng::Ref* sender);
    void onClose(eng::Ref* sender);
    void feedBack(const char* text);
    void getFeedBack();
    void feedBackCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void getFeedBackCompleted(eng::HttpClient* client, eng::HttpResponse* response);
    void bindData();

    void editBoxReturn(eng::EditBox*) override {}

    // State for tests.
    eng::EditBox* getEditBox() const { return m_pEditBox; }
    MyScrollView* getScrollView() const { return m_pScrollView; }
    eng::Node* getContainer() const { return m_pContainer; }
    // The conversation as held (without the welcome).
    eng::Array* getConversation() const { return m_pConversation; }
    float getEditWidth() const { return m_fEditWidth; }
    float getListHeight() const { return m_fListHeight; }

    using BaseLayer::init;

private:
    eng::EditBox* m_pEditBox = nullptr;
    float m_fEditWidth = 0;
    float m_fListHeight = 0;
    eng::Node* m_pContainer = nullptr;
    MyScrollView* m_pScrollView = nullptr;
    eng::Array* m_pConversation = nullptr;  // retained, each record with it
    // The texts on their way to the service, by request, so a refused one can go back into the box.
    std::map<intptr_t, std::string> m_mSending;
    intptr_t m_nNextSend = 1;
};
