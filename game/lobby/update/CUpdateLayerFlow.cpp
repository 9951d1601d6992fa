// The updater's steps on the main thread: the leftover package, the old package, the probes, the storage
// check, the download run, the rename, the MD5, the patch and the install, with their fall-backs.
#include <cmath>

#include "engine/base/Log.h"
#include "engine/services/NotificationCenter.h"
#include "game/lobby/update/CUpdateLayer.h"
#include "game/lobby/update/UpdateFiles.h"
#include "game/lobby/update/UpdateRun.h"
#include "game/platform/JniUtils.h"
#include "game/platform/PatchResultInfo.h"
#include "game/platform/StringUtils.h"
#include "game/session/CurlDown.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

namespace {
const char* const kPatchResult = "NOTIFY_PATCH_RESULT";
constexpr double kBytesPerMB = 1024.0 * 1024.0;
}  // namespace

// The scheduled start is a first attempt. The fall-backs in downloadSuccess, patchFailed and
// downloadError call startDownLoad with true instead, which skips the leftover package and the
// opening alert.
void CUpdateLayer::downloadStart(float) {
    startDownLoad(false);
}

void CUpdateLayer::startDownLoad(bool retry) {
    // One run at a time. takeReport drops the finished run before it calls a fall-back, so a
    // restart gets past this check.
    if (m_pRun) return;
    if (!retry) {
        // A package left by an earlier run of the game counts only with the current offer's MD5.
        const std::string left = file(updatefiles::kPackage);
        if (updatefiles::exists(left)) {
            // The installer is asked only after the MD5 matches. If it refuses, the leftover is
            // removed below and the download goes on.
            if (updatefiles::checkMD5(left, m_strMd5) && JniUtils_initallApk(left.c_str())) {
                resetStatus();
                return;
            }
            updatefiles::remove(left);
        }
    }
    // A patch is of use only with a copy of the installed package to apply it to; without one the
    // flag turns this attempt, and the retries after it, to the full package.
    if (!m_bFullApkDownload && !checkOldPack()) m_bFullApkDownload = true;
    if (!retry) {
        showAlertInfo(StringUtils::getStringByKey("UPDATE_START_DOWNLOAD"));
        m_pRight->setVisible(true);
    }
    double length = 0;
    if (!m_bFullApkDownload && !isWebFileExist(m_strPatchUrl, length)) m_bFullApkDownload = true;
    m_strDownloadApkPath = m_bFullApkDownload ? m_strFullUrl : m_strPatchUrl;
    length = 0;
    // Sets the length for the address finally chosen. The answer is not looked at: a missing file
    // leaves 0, which threadStart still hands to the run.
    isWebFileExist(m_strDownloadApkPath, length);
    m_dDownloadFileLength = length;
    // Depends on the choice made above: a full download needs no old package, while a patch
    // download must keep it for patch().
    cleanupDownloadPath(m_bFullApkDownload);
    m_dPercent = 0;
    // The flag keeps updateUI from being scheduled twice when attempts follow one another.
    if (!m_bUpdatingUI) {
        schedule(schedule_selector(CUpdateLayer::updateUI));
        m_bUpdatingUI = true;
    }
    m_bStop = false;
    // Comes after the cleanup, so that space freed by the removed files can count.
    if (isExternalMemoryFull()) {
        updateFailed(UPDATE_ERRORCONTENT_STORAGELIMITED);
        return;
    }
    threadStart();
}

void CUpdateLayer::threadStart() {
    if (m_pRun) return;
    // An address that is no web address gets no request: the run finds no length and says so.
    m_pRun.reset(
        new UpdateRun(JniUtils_isWebAddress(m_strDownloadApkPath.c_str()) ? m_strDownloadApkPath : "",
                      m_strDownDestPath, GetCurrentDownloadFileName(), m_dDownloadFileLength, getRetryPause(),
                      [this](bool success, int code) { takeReport(success, code); }));
    m_pRun->start();
}

void CUpdateLayer::takeReport(bool success, int code) {
    // The run has ended; its thread is waited for here, on the main thread.
    m_pRun.reset();
    if (success) {
        m_dPercent = 100;
        downloadSuccess();
        return;
    }
    m_errorCode = code;
    // Clearing the flag along with the schedule lets the retry's startDownLoad schedule updateUI
    // afresh.
    if (m_bUpdatingUI) {
        unschedule(schedule_selector(CUpdateLayer::updateUI));
        m_bUpdatingUI = false;
    }
    downloadError(code);
}

// The folder is made before the copy. If either step fails, startDownLoad falls back to the full
// package.
bool CUpdateLayer::checkOldPack() {
    if (!CurlDown::createDirectory(m_strDownDestPath.c_str())) return false;
    return JniUtils_onCopyOldPackage(m_strOldPackage.c_str());
}

bool CUpdateLayer::isWebFileExist(const std::string& url, double& length) {
    length = 0;
    if (url.empty()) return false;
    if (!JniUtils_isWebAddress(url.c_str())) {
        eng::log("CUpdateLayer: %s is no http or https address; taken as missing", url.c_str());
        return false;
    }
    length = CurlDown::GetDownloadFileLength(url);
    if (length < 0) length = 0;
    // A length counts from 0.5 up, which rounds to 1; a negative answer has become 0 above and
    // means missing.
    return std::lround(length) >= 1;
}

bool CUpdateLayer::isExternalMemoryFull() {
    // Both sides are in MB: 52428800 bytes give 50, which is too much for 49 available but fits 50
    // exactly. An unknown length of 0 does not count as full.
    return m_dDownloadFileLength / kBytesPerMB > JniUtils_getAvailableExternalMemorySize();
}

// downloadSuccess picks the file to rename by the same flag, so the flag must not change while a
// run is under way.
std::string CUpdateLayer::GetCurrentDownloadFileName() const {
    return m_bFullApkDownload ? updatefiles::kPackageTemp : updatefiles::kPatchTemp;
}

void CUpdateLayer::cleanupDownloadPath(bool withOldPackage) {
    updatefiles::remove(file(updatefiles::kPackage));
    updatefiles::remove(file(updatefiles::kPatch));
    if (withOldPackage) updatefiles::remove(m_strOldPackage);
}

void CUpdateLayer::downloadSuccess() {
    const std::string package = file(updatefiles::kPackage);
    // Clears the names the renames below write to, so that no older file stands there.
    updatefiles::remove(package);
    updatefiles::remove(file(updatefiles::kPatch));
    if (m_bFullApkDownload) {
        const std::string temp = file(updatefiles::kPackageTemp);
        // The order matters: the file is checked under its final name, and only a package with the
        // offer's MD5 reaches the installer.
        if (JniUtils_rename(temp.c_str(), package.c_str()) && updatefiles::checkMD5(package, m_strMd5) &&
            JniUtils_initallApk(package.c_str())) {
            resetStatus();
            return;
        }
        eng::log("CUpdateLayer: the package was not renamed, failed its check or was refused");
        // Either name may hold the file, depending on whether the rename or a later step failed.
        // This branch ends the update without another attempt.
        updatefiles::remove(package);
        updatefiles::remove(temp);
        updateFailed(UPDATE_ERRORCONTENT_OFFICIALAPKERROR);
        return;
    }
    const std::string patchFile = file(updatefiles::kPatch);
    if (JniUtils_rename(file(updatefiles::kPatchTemp).c_str(), patchFile.c_str())) {
        showAlertInfo(StringUtils::getStringByKey("UPDATE_START_PATCH"));
        patch();
        return;
    }
    updateFailed(UPDATE_ERRORCONTENT_PATCHRENAMEERROR);
    // Set before the restart, or startDownLoad would choose the patch again.
    m_bFullApkDownload = true;
    updatefiles::remove(patchFile);
    startDownLoad(true);
}

void CUpdateLayer::patch() {
    // The observer is registered once per patch; onFinishPatch takes it off again before it looks
    // at the result.
    if (!m_bObservingPatch) {
        eng::NotificationCenter::getInstance().addObserver(this, &CUpdateLayer::onFinishPatch, kPatchResult);
        m_bObservingPatch = true;
    }
    JniUtils_patch(m_strOldPackage.c_str(), file(updatefiles::kPackage).c_str(),
                   file(updatefiles::kPatch).c_str());
}

void CUpdateLayer::onFinishPatch(eng::Ref* object) {
    eng::NotificationCenter::getInstance().removeObserver(this, kPatchResult);
    m_bObservingPatch = false;
    auto* info = dynamic_cast<PatchResultInfo*>(object);
    if (!info) return;
    const std::string package = file(updatefiles::kPackage);
    // The rebuilt package must match the same MD5 as a downloaded one, and is not checked at all
    // when the patch step reports a result other than 0.
    const bool done =
        info->result == 0 && updatefiles::checkMD5(package, m_strMd5) && JniUtils_initallApk(package.c_str());
    // Neither file is needed after this, whatever the outcome: a failed patch is followed by a
    // full download.
    updatefiles::remove(file(updatefiles::kPatch));
    updatefiles::remove(m_strOldPackage);
    if (done) {
        resetStatus();
        return;
    }
    updatefiles::remove(package);
    // Puts the fall-back off to the scheduler, so the new download does not start from inside the
    // notification's delivery.
    scheduleOnce(schedule_selector(CUpdateLayer::patchFailed), 0);
}

void CUpdateLayer::patchFailed(float) {
    updateFailed(UPDATE_ERRORCONTENT_PATCHFAILED);
    m_bFullApkDownload = true;
    startDownLoad(true);
}

// The code is not needed here, as takeReport has stored it. A failed patch run turns to the full
// package without counting as a failure.
void CUpdateLayer::downloadError(int) {
    cleanupDownloadPath(true);
    if (m_bFullApkDownload) {
        // The old value is compared, then raised. Counting from 0 with a limit of 2, the first and
        // second failed full runs restart and the third ends the update.
        if (m_nFailures++ >= kRetriedRuns) {
            updateFailed(UPDATE_ERROR_INFO_FAILURE);
            return;
        }
        updateFailed(UPDATE_ERRORCONTENT_RECOMMENDERAPKERROR);
        startDownLoad(true);
        return;
    }
    updateFailed(UPDATE_ERRORCONTENT_RECOMMENDERAPKERROR);
    m_bFullApkDownload = true;
    startDownLoad(true);
}
