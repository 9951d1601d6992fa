// The updater's download thread and its report to the main thread.
#include "game/lobby/update/UpdateRun.h"

#include "engine/services/MainThreadQueue.h"

UpdateRun::UpdateRun(const std::string& url, const std::string& directory, const std::string& fileName,
                     double remoteLength, double retryPause, Report report)
    : down_(new CurlDown(url, directory, fileName)),
      remoteLength_(remoteLength),
      link_(std::make_shared<Link>(Link{std::move(report)})) {
    down_->setDelegate(this);
    down_->setRetryPause(retryPause);
}

UpdateRun::~UpdateRun() {
    // The thread must have ended before the downloader it uses is released.
    stop();
    down_->release();
}

void UpdateRun::start() {
    if (thread_.joinable()) return;
    // The length is set on the class, not on down_, and before the thread starts, so the download
    // finds it in place.
    CurlDown::setDownloadFileLenth(remoteLength_);
    thread_ = std::thread(&UpdateRun::body, this);
}

void UpdateRun::stop() {
    {
        // The lock is given up before the join, because the thread's callbacks and body() take the
        // same mutex; holding it while waiting would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
    }
    down_->setStopDown();
    if (thread_.joinable()) thread_.join();
    // A report already posted but not yet delivered now finds no link and does nothing.
    link_.reset();
}

double UpdateRun::percent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return percent_;
}

void UpdateRun::onProgress(double percent, void*, std::string) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopRequested_) {
        down_->setStopDown();
        return;
    }
    percent_ = percent;
}

void UpdateRun::onSuccess(std::string) {
    std::lock_guard<std::mutex> lock(mutex_);
    percent_ = 100;
    succeeded_ = true;
}

void UpdateRun::onError(CurlDown::ErrorCode code) {
    std::lock_guard<std::mutex> lock(mutex_);
    errorCode_ = code;
}

void UpdateRun::body() {
    down_->downloadControler();
    bool success = false;
    int code = 0;
    std::weak_ptr<Link> link;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A stopped run posts nothing, even if its download had succeeded.
        if (stopRequested_) return;
        success = succeeded_;
        code = errorCode_;
        // The link is only dropped after this thread has ended; the weak reference is looked at on the
        // main thread alone.
        link = link_;
    }
    // Captures copies and not this, since the run may be gone when the main thread gets to it.
    eng::MainThreadQueue::shared().post([link, success, code] {
        // The locked pointer keeps the callback alive during the call, although takeReport
        // destroys the run from inside it.
        if (std::shared_ptr<Link> alive = link.lock()) alive->report(success, code);
    });
}
