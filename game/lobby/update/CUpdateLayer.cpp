// The updater's screen: its pictures, message, bar, notice line, buttons and dialogs, and its leaving.
#include "game/lobby/update/CUpdateLayer.h"

#include <cstdio>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/update/UpdateListener.h"
#include "game/lobby/update/UpdateRun.h"
#include "game/platform/JniUtils.h"
#include "game/platform/StringUtils.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Runs the updater's screen, which is either idle, with a download and a leave button, or
// downloading, with a bar. resetStatus sets the first state and onDownloadClicked the second,
// which then schedules downloadStart. While a run exists, updateUI copies its percentage to the
// bar, and updateFailed shows an error either in a dialog or on the notice line. m_bForced decides
// whether leaving quits the game or closes the layer and tells the listener; both ways end the run
// first.
const char* const kSheet = "update.plist";
double g_retryPause = 0.5;

eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// Gives the key of a text, not the text itself. A kind outside the enum, such as 9, gets the
// unknown key, and updateFailed puts it on the notice line.
const char* errorKey(int kind) {
    switch (kind) {
        case UPDATE_ERROR_INFO_FAILURE:
            return "UPDATE_ERROR_INFO_FAILURE";
        case UPDATE_ERRORCONTENT_STORAGELIMITED:
            return "UPDATE_ERRORCONTENT_STORAGELIMITED";
        case UPDATE_ERRORCONTENT_DOWNLOADFILENOTFOUND:
            return "UPDATE_ERRORCONTENT_DOWNLOADFILENOTFOUND";
        case UPDATE_ERRORCONTENT_OFFICIALAPKERROR:
            return "UPDATE_ERRORCONTENT_OFFICIALAPKERROR";
        case UPDATE_ERRORCONTENT_PATCHRENAMEERROR:
            return "UPDATE_ERRORCONTENT_PATCHRENAMEERROR";
        case UPDATE_ERRORCONTENT_PATCHFAILED:
            return "UPDATE_ERRORCONTENT_PATCHFAILED";
        case UPDATE_ERRORCONTENT_RECOMMENDERAPKERROR:
            return "UPDATE_ERRORCONTENT_RECOMMENDERAPKERROR";
        default:
            return "UPDATE_ERRORCONTENT_UNKNOWN";
    }
}

}  // namespace

CUpdateLayer* CUpdateLayer::create(bool strong, bool canDiff, std::string selfUrl, std::string diffUrl,
                                   std::string log, std::string apkMd5, UpdateListener* listener) {
    auto* layer = new CUpdateLayer(strong, canDiff, std::move(selfUrl), std::move(diffUrl), std::move(log),
                                   std::move(apkMd5), listener);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void CUpdateLayer::setRetryPause(double seconds) {
    // A negative pause is held at 0. The value is shared by the whole program, not kept per layer.
    g_retryPause = seconds < 0 ? 0 : seconds;
}

double CUpdateLayer::getRetryPause() {
    return g_retryPause;
}

// Without a patch on offer (canDiff false) the layer starts out in whole-package mode. The
// listener is not owned and may be null; otherwise it must still be alive when the closing layer
// calls it.
CUpdateLayer::CUpdateLayer(bool strong, bool canDiff, std::string selfUrl, std::string diffUrl,
                           std::string log, std::string apkMd5, UpdateListener* listener)
    : m_pListener(listener),
      m_bForced(strong),
      m_strLog(std::move(log)),
      m_strFullUrl(std::move(selfUrl)),
      m_strPatchUrl(std::move(diffUrl)),
      m_strMd5(std::move(apkMd5)),
      m_bFullApkDownload(!canDiff) {}

// Defined here, where UpdateRun is a complete type, because the unique_ptr needs that to delete
// it.
CUpdateLayer::~CUpdateLayer() {
    // The download ends (and its thread with it) before anything it could report to goes.
    m_pRun.reset();
    if (m_bObservingPatch) eng::NotificationCenter::getInstance().removeObserver(this, "NOTIFY_PATCH_RESULT");
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

bool CUpdateLayer::init() {
    if (!BaseLayer::init()) return false;
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    const eng::Point centre = VisibleRect::center();

    m_pBackground = frame("update_bg.png");
    m_pBackground->setPosition(centre + eng::Point(100, 0));
    addChild(m_pBackground, 0);
    // Looked for first as a picture file of its own, then as a sprite frame.
    eng::Sprite* broker = eng::Sprite::create("broker.png");
    if (!broker) broker = frame("broker.png");
    broker->setScale(1.2f);
    broker->setPosition(centre + eng::Point(-420, -140));
    addChild(broker, 0);
    const eng::Point bg = m_pBackground->getPosition();

    eng::LabelTTF* message =
        eng::LabelTTF::create(StringUtils::getStringByKey(m_bForced ? "Update_Strong" : "Update_Weak"),
                              "Arial", 32, eng::Size(500, 350), eng::TextHAlignment::Left);
    message->setColor(eng::Color3B(85, 50, 35));
    message->setAnchorPoint(eng::Point(0, 1));
    message->setPosition(bg + eng::Point(-250, 100));
    addChild(message, 1);

    m_pBarFrame = frame("update_proc_0.png");
    m_pBarFrame->setPosition(bg + eng::Point(-100, -215));
    addChild(m_pBarFrame, 1);
    const eng::Size barSize = m_pBarFrame->getContentSize();
    m_pBar = eng::ProgressTimer::create(frame("update_proc_1.png"));
    m_pBar->setType(eng::ProgressTimerType::Bar);
    // Midpoint at the left and change along x only: the bar fills from left to right at full
    // height.
    m_pBar->setMidpoint(eng::Point(0, 0));
    m_pBar->setBarChangeRate(eng::Point(1, 0));
    m_pBar->setPosition(eng::Point(barSize.width / 2, barSize.height / 2));
    // The bar and its label are children of the bar frame, so hiding the frame hides all three,
    // and their positions count from its bottom left corner.
    m_pBarFrame->addChild(m_pBar, 1);
    m_pProgressLabel = eng::LabelTTF::create("", "Arial", 28);
    // Anchored at its right edge, the text grows to the left and keeps 20 clear of the frame's
    // end.
    m_pProgressLabel->setAnchorPoint(eng::Point(1, 0.5f));
    m_pProgressLabel->setPosition(eng::Point(barSize.width - 20, barSize.height / 2));
    m_pBarFrame->addChild(m_pProgressLabel, 2);

    m_pDownload = MyMenuItemSprite::create(frame("update_btn_up.png"), nullptr, nullptr, this,
                                           menu_selector(CUpdateLayer::onDownloadClicked));
    const char* normal = m_bForced ? "update_btn_quit.png" : "update_btn_cancel.png";
    const char* pressed = m_bForced ? "update_btn_quit_up.png" : "update_cancel_up.png";
    // Both leave buttons share one handler: quitting for a forced update, cancelling for an
    // optional one.
    const eng::SEL_MenuHandler leave = m_bForced ? menu_selector(CUpdateLayer::onDownloadQuitClicked)
                                                 : menu_selector(CUpdateLayer::onDownloadCancelClicked);
    m_pLeft = MyMenuItemSprite::create(frame(normal), frame(pressed), nullptr, this, leave);
    m_pRight = MyMenuItemSprite::create(frame(normal), frame(pressed), nullptr, this, leave);
    // Everything after init uses these buttons without a check, so a missing one fails the whole
    // layer.
    if (!m_pDownload || !m_pLeft || !m_pRight) return false;
    const struct {
        MyMenuItemSprite* item;
        float x;
    } buttons[] = {{m_pDownload, 200}, {m_pLeft, -200}, {m_pRight, 320}};
    for (const auto& b : buttons) {
        b.item->setAnchorPoint(eng::Point(0.5f, 1));
        b.item->setPosition(bg + eng::Point(b.x, -150));
        AddMenuItem(b.item, 1, -1);
    }
    // Must come last, as it touches the buttons, bar and label built above. It also hides the
    // right-hand button.
    resetStatus();
    return true;
}

void CUpdateLayer::onEnter() {
    BaseLayer::onEnter();
    // The closing slash matters: file names are appended directly, here and in file().
    m_strDownDestPath = JniUtils_getCommonFilePath() + JniUtils_getPackageName() + "/";
    m_strOldPackage = m_strDownDestPath + "oldpackage.apk";
}

void CUpdateLayer::resetStatus() {
    m_pDownload->setVisible(true);
    m_pLeft->setVisible(true);
    m_pBarFrame->setVisible(false);
    m_pRight->setVisible(false);
    m_pProgressLabel->setString("");
    m_pBar->setPercentage(0);
    // Nothing is downloading in this state: the bar's refresh has nothing to show.
    if (m_bUpdatingUI) {
        unschedule(schedule_selector(CUpdateLayer::updateUI));
        m_bUpdatingUI = false;
    }
    // The notice label exists only once showAlertInfo has been called, so it may be missing here.
    if (auto* notice = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagNotice))) notice->setString("");
}

void CUpdateLayer::showAlertInfo(const std::string& text) {
    // The label is made on first use and found by its tag afterwards, so later calls replace the
    // text rather than stack labels.
    auto* notice = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagNotice));
    if (!notice) {
        notice = eng::LabelTTF::create("", "Arial", 28, eng::Size(500, 50), eng::TextHAlignment::Left);
        notice->setColor(eng::Color3B(255, 255, 255));
        notice->setAnchorPoint(eng::Point(0, 0.5f));
        notice->setPosition(m_pBackground->getPosition() + eng::Point(-400, -170));
        addChild(notice, 2, kTagNotice);
    }
    notice->setString(text);
}

std::string CUpdateLayer::getNoticeText() const {
    auto* notice = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagNotice));
    return notice ? notice->getString() : std::string();
}

std::string CUpdateLayer::getProgressText() const {
    return m_pProgressLabel->getString();
}

float CUpdateLayer::getBarPercent() const {
    return m_pBar->getPercentage();
}

void CUpdateLayer::updateFailed(int kind) {
    const char* text = StringUtils::getStringByKey(errorKey(kind));
    // Relies on the enum's numbers: kinds 0 to 3 return the screen to idle and open a dialog whose
    // answer leaves the updater. The others only change the notice line and leave bar and buttons
    // alone, so a new kind's number decides how it is shown.
    if (kind >= UPDATE_ERROR_INFO_FAILURE && kind <= UPDATE_ERRORCONTENT_OFFICIALAPKERROR) {
        resetStatus();
        showMustDialog(text, callfuncOU_selector(CUpdateLayer::errorDialog), nullptr, false);
        return;
    }
    showAlertInfo(text);
}

void CUpdateLayer::updateUI(float) {
    // Once the run is gone the last percentage stays in use.
    if (m_pRun) m_dPercent = m_pRun->percent();
    m_pBar->setPercentage(static_cast<float>(m_dPercent));
    const double totalMB = m_dDownloadFileLength / (1024.0 * 1024.0);
    char text[64];
    // The downloaded part is worked out from the percentage: 52428800 bytes at 40 percent shows
    // "20.00MB/50.00MB".
    std::snprintf(text, sizeof text, "%.2fMB/%.2fMB", totalMB * m_dPercent / 100, totalMB);
    m_pProgressLabel->setString(text);
    // The cast cuts off the fraction, so 99.9 keeps the refresh going; it stops only after 100 has
    // been drawn.
    if (static_cast<int>(m_dPercent) >= 100) {
        unschedule(schedule_selector(CUpdateLayer::updateUI));
        m_bUpdatingUI = false;
    }
}

void CUpdateLayer::onDownloadClicked(eng::Ref*) {
    ui::audio().playPressEffect();
    // Hiding both buttons keeps the player from starting a second download during this one.
    m_pDownload->setVisible(false);
    m_pLeft->setVisible(false);
    m_pBarFrame->setVisible(true);
    showAlertInfo(StringUtils::getStringByKey("UPDATE_READY_DOWNLOAD"));
    // Started from the scheduler rather than inside the click, which lets this handler finish its
    // changes to the screen first.
    scheduleOnce(schedule_selector(CUpdateLayer::downloadStart), 0);
}

void CUpdateLayer::onDownloadCancelClicked(eng::Ref*) {
    m_bStop = true;
    ui::audio().playPressEffect();
    onCancelUpdate();
}

void CUpdateLayer::onDownloadQuitClicked(eng::Ref*) {
    m_bStop = true;
    ui::audio().playPressEffect();
    onQuitUpdate();
}

// Neither argument is looked at: whatever the answer to the error dialog, the player leaves.
void CUpdateLayer::errorDialog(eng::Ref*, unsigned int) {
    if (m_bForced)
        onQuitUpdate();
    else
        onCancelUpdate();
}

void CUpdateLayer::onCancelUpdate() {
    // A download under way ends here: nothing of it is reported once the player has left.
    m_pRun.reset();
    // Also drops a downloadStart still waiting from a click, which could otherwise begin a
    // download after the player has left.
    unscheduleAllSelectors();
    m_bUpdatingUI = false;
    // Set before CloseLayer, so the listener hears of the cancel through the close callback and
    // not while this handler is still running.
    SetCloseListener(this, callfunc_selector(CUpdateLayer::close_onUpdate_Cancel));
    CloseLayer();
}

void CUpdateLayer::onQuitUpdate() {
    // The run ends before the exit is requested. This path neither closes the layer nor tells the
    // listener.
    m_pRun.reset();
    JniUtils_exitTip(0);
}

void CUpdateLayer::close_onUpdate_Cancel() {
    if (m_pListener) m_pListener->onUpdate_Cancel();
}
