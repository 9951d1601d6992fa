// Resumable download of one file over HTTP with retries and progress, for the in-app updater.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "engine/base/Ref.h"

class CurlDownDelegate;

// Runs on the caller's thread (the updater starts one for it); the reports come on that thread.
class CurlDown : public eng::Ref {
public:
    enum ErrorCode {
        kUnknownLength = 5,  // the remote file length is 0 or less
        kNoFileName = 6,
        kAllTriesFailed = 7,
        kNoDirectory = 8,
    };
    static constexpr int kTries = 25;

    CurlDown();
    CurlDown(const std::string& url, const std::string& directory, const std::string& fileName);

    void setDelegate(CurlDownDelegate* delegate) { delegate_ = delegate; }
    // Ends the download without a report; a running transfer is interrupted at its next progress
    // call, so the stop does not wait for the try to end.
    void setStopDown();
    bool isStopped();

    // -1 for an empty URL; else a body-less request that follows redirects: on status 200 the
    // length is stored and returned, otherwise 0 (the stored length is left as it was).
    static double GetDownloadFileLength(const std::string& url);
    static void setDownloadFileLenth(double length);
    static double getDownloadFileLength();

    long getLocalFileLength() const;
    // Owner-only, and without touching the process umask (other threads run meanwhile).
    static bool createDirectory(const char* path);

    // One try; true when the whole file is on disk. Only a 200 (or 206 for a resumed try) body
    // is written to the file: an error page is never taken for the package.
    bool download();
    // The whole download: up to kTries tries, then onSuccess, onError or, when stopped, nothing.
    void downloadControler();

    // The try gives up when no byte arrives for this many seconds (30 by default); a slow but
    // moving transfer goes on.
    void setTimeout(int seconds) { timeout_ = seconds; }
    // The pause between two tries (0.5 s by default).
    void setRetryPause(double seconds) { retryPause_ = seconds; }
    const std::string& getPath() const { return path_; }

    // Percent-encodes every byte outside the unreserved characters.
    static std::string escape(const std::string& text);

private:
    static int progressFunction(void* self, long long dltotal, long long dlnow, long long ultotal,
                                long long ulnow);
    static std::size_t writeFunction(char* data, std::size_t size, std::size_t count, void* self);

    std::string fileName_;
    std::atomic<bool> stop_{false};
    std::string directory_;
    std::string path_;
    std::string url_;
    int timeout_ = 30;
    CurlDownDelegate* delegate_ = nullptr;
    double retryPause_ = 0.5;
    std::mutex stopMutex_;

    // State of the running try.
    struct Try;
    Try* try_ = nullptr;
};

// Every operation has an empty default, so a listener implements only what it needs.
class CurlDownDelegate {
public:
    virtual ~CurlDownDelegate() = default;
    virtual void onError(CurlDown::ErrorCode code) { (void)code; }
    virtual void onProgress(double percent, void* downloader, std::string path) {
        (void)percent;
        (void)downloader;
        (void)path;
    }
    virtual void onSuccess(std::string path) { (void)path; }
};
