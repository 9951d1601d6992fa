// One download of the updater on a thread of its own, reporting to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/session/CurlDown.h"

// The thread runs the whole download (CurlDown's tries) and touches nothing but the downloader and this
// run's progress; its one report (success, or the downloader's error code) is posted to the main thread
// and only delivered while the run still exists. stop() and the destructor end the download and wait for
// the thread, so a run never outlives what it reports to and a stopped run reports nothing.
class UpdateRun : private CurlDownDelegate {
public:
    using Report = std::function<void(bool success, int errorCode)>;

    // The remote length is handed to the downloader when the run starts (main thread).
    UpdateRun(const std::string& url, const std::string& directory, const std::string& fileName,
              double remoteLength, double retryPause, Report report);
    ~UpdateRun() override;
    UpdateRun(const UpdateRun&) = delete;
    UpdateRun& operator=(const UpdateRun&) = delete;

    void start();
    // Main thread: asks the download to end at its next progress report or try, and waits for it.
    void stop();
    // 0..100, as far as the download got.
    double percent() const;

private:
    void onError(CurlDown::ErrorCode code) override;
    void onProgress(double percent, void* downloader, std::string path) override;
    void onSuccess(std::string path) override;
    void body();

    struct Link {
        Report report;
    };

    CurlDown* down_;  // owned; its stop flag has a mutex of its own
    double remoteLength_;
    std::shared_ptr<Link> link_;  // the posted report finds the run through it, or finds nothing
    mutable std::mutex mutex_;    // guards the fields below
    double percent_ = 0;
    bool stopRequested_ = false;
    bool succeeded_ = false;
    int errorCode_ = 0;
    std::thread thread_;
};
