// The in-app updater: downloads the whole package or a patch, checks the package's MD5 and hands it to the
// installer, falling back from patch to whole package and retrying failed downloads.
#pragma once

#include <memory>
#include <string>

#include "game/ui/BaseLayer.h"

namespace eng {
class LabelTTF;
class ProgressTimer;
class Sprite;
}  // namespace eng
class MyMenuItemSprite;
class PatchResultInfo;
class UpdateListener;
class UpdateRun;

// Error kinds and how each is shown: 0 to 3 in a must-answer dialog, the others on the notice line.
enum tagUpdateErrorInfoENUM {
    UPDATE_ERROR_INFO_FAILURE = 0,
    UPDATE_ERRORCONTENT_STORAGELIMITED = 1,
    UPDATE_ERRORCONTENT_DOWNLOADFILENOTFOUND = 2,
    UPDATE_ERRORCONTENT_OFFICIALAPKERROR = 3,
    UPDATE_ERRORCONTENT_PATCHRENAMEERROR = 4,
    UPDATE_ERRORCONTENT_PATCHFAILED = 5,
    UPDATE_ERRORCONTENT_RECOMMENDERAPKERROR = 6,
};

class CUpdateLayer : public BaseLayer {
public:
    enum { kTagNotice = 5 };
    static constexpr int kRetriedRuns = 3;  // whole-package runs retried before the failure dialog

    static CUpdateLayer* create(bool strong, bool canDiff, std::string selfUrl, std::string diffUrl,
                                std::string log, std::string apkMd5, UpdateListener* listener);
    // The pause between two tries of a download, for every updater made afterwards (0.5 s).
    static void setRetryPause(double seconds);
    static double getRetryPause();

    ~CUpdateLayer() override;
    bool init() override;
    void onEnter() override;
    // The back key never closes it.
    bool baseKeyBackClicked() override { return false; }

    void updateFailed(int kind);
    void showAlertInfo(const std::string& text);
    void resetStatus();
    void startDownLoad(bool retry);
    void threadStart();
    bool checkOldPack();
    // An http or https address whose body-less probe reports at least one byte; no request for others.
    bool isWebFileExist(const std::string& url, double& length);
    bool isExternalMemoryFull();
    std::string GetCurrentDownloadFileName() const;
    void cleanupDownloadPath(bool withOldPackage);
    void patch();
    void onFinishPatch(eng::Ref* info);

    void downloadStart(float dt);
    void downloadSuccess();
    void downloadError(int code);
    void patchFailed(float dt);
    void updateUI(float dt);

    void onDownloadClicked(eng::Ref* sender);
    void onDownloadCancelClicked(eng::Ref* sender);
    void onDownloadQuitClicked(eng::Ref* sender);
    void errorDialog(eng::Ref* sender, unsigned int how);
    void onCancelUpdate();
    void onQuitUpdate();
    void close_onUpdate_Cancel();

    // State for tests.
    bool isForced() const { return m_bForced; }
    bool isFullPackage() const { return m_bFullApkDownload; }
    bool isDownloading() const { return m_pRun != nullptr; }
    double getPercent() const { return m_dPercent; }
    int getFailures() const { return m_nFailures; }
    int getLastErrorCode() const { return m_errorCode; }
    double getRemoteLength() const { return m_dDownloadFileLength; }
    const std::string& getDownloadDirectory() const { return m_strDownDestPath; }
    const std::string& getUpdateLog() const { return m_strLog; }
    std::string getNoticeText() const;
    std::string getProgressText() const;
    float getBarPercent() const;
    MyMenuItemSprite* downloadButton() const { return m_pDownload; }
    MyMenuItemSprite* leftButton() const { return m_pLeft; }
    MyMenuItemSprite* rightButton() const { return m_pRight; }
    eng::Sprite* barFrame() const { return m_pBarFrame; }

private:
    CUpdateLayer(bool strong, bool canDiff, std::string selfUrl, std::string diffUrl, std::string log,
                 std::string apkMd5, UpdateListener* listener);
    std::string file(const char* name) const { return m_strDownDestPath + name; }
    void takeReport(bool success, int code);

    std::unique_ptr<UpdateRun> m_pRun;  // null when no download is under way
    UpdateListener* m_pListener;
    MyMenuItemSprite* m_pDownload = nullptr;
    MyMenuItemSprite* m_pLeft = nullptr;
    MyMenuItemSprite* m_pRight = nullptr;
    bool m_bForced;
    std::string m_strLog;
    std::string m_strFullUrl;
    std::string m_strPatchUrl;
    std::string m_strOldPackage;
    std::string m_strMd5;
    eng::Sprite* m_pBackground = nullptr;
    eng::Sprite* m_pBarFrame = nullptr;
    eng::ProgressTimer* m_pBar = nullptr;
    eng::LabelTTF* m_pProgressLabel = nullptr;
    double m_dPercent = 0;
    bool m_bStop = false;
    int m_nFailures = 0;
    bool m_bObservingPatch = false;
    bool m_bUpdatingUI = false;
    // One updater at a time, so what the download shares with the screen is the layer's own.
    int m_errorCode = 0;
    double m_dDownloadFileLength = 0;
    std::string m_strDownDestPath;
    std::string m_strDownloadApkPath;
    bool m_bFullApkDownload;
};
