// Resumable download of one file over HTTP with retries and progress.
#include "game/session/CurlDown.h"

#include <curl/curl.h>
#include <errno.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Downloads one file into a local directory, going on from the bytes an earlier try left there.
// The remote length must be known first, from GetDownloadFileLength or setDownloadFileLenth; it is
// kept in this one variable, shared by all CurlDown objects. downloadControler then makes the
// directory and runs download up to kTries times with pauses. During a try libcurl calls
// writeFunction for the data and progressFunction for stopping, stalls and progress, and both find
// the running try through try_. The delegate hears the outcome, unless the download was stopped.
std::atomic<double> g_remoteLength{0.0};

void initCurlOnce() {
    // The global set-up must come before the first easy handle and must not run in two threads at
    // once; later callers wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The addresses come from the version reply: libcurl would otherwise fetch any scheme it knows (file, ftp,
// ...), and a redirect could lead there too.
void webOnly(CURL* curl) {
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    // The older options take a bit mask. The cast is needed because curl_easy_setopt is variadic
    // and reads a long here.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
}

}  // namespace

// The state of one try. It lives on the stack of download, so try_ may point to it only while that
// call runs.
struct CurlDown::Try {
    FILE* file = nullptr;
    CURL* curl = nullptr;
    long resumeFrom = 0;
    long written = 0;
    bool refused = false;  // the answer was not the file: nothing of it was written
    // Starts at -1 so that even a first count of 0 is a change and starts the stall clock.
    long long lastNow = -1;
    std::chrono::steady_clock::time_point lastChange = std::chrono::steady_clock::now();
};

CurlDown::CurlDown() = default;

CurlDown::CurlDown(const std::string& url, const std::string& directory, const std::string& fileName)
    : fileName_(fileName), directory_(directory), url_(url) {}

void CurlDown::setStopDown() {
    std::lock_guard<std::mutex> lock(stopMutex_);
    stop_ = true;
}

bool CurlDown::isStopped() {
    std::lock_guard<std::mutex> lock(stopMutex_);
    return stop_;
}

double CurlDown::GetDownloadFileLength(const std::string& url) {
    if (url.empty()) return -1.0;
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return 0.0;
    webOnly(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Asks for the headers only, so the length is learned without fetching the file.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    double result = 0.0;
    long code = 0;
    if (curl_easy_perform(curl) == CURLE_OK &&
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK && code == 200) {
        // Stays -1 when the server names no length. That value is stored too, and
        // downloadControler then reports kUnknownLength. A failed request leaves the stored length
        // as it was.
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        result = static_cast<double>(length);
        g_remoteLength = result;
    }
    curl_easy_cleanup(curl);
    return result;
}

void CurlDown::setDownloadFileLenth(double length) {
    g_remoteLength = length;
}

double CurlDown::getDownloadFileLength() {
    return g_remoteLength;
}

long CurlDown::getLocalFileLength() const {
    struct stat st;
    if (path_.empty() || ::stat(path_.c_str(), &st) != 0) return 0;
    return static_cast<long>(st.st_size);
}

bool CurlDown::createDirectory(const char* path) {
    if (!path) return false;
    if (::mkdir(path, 0700) == 0) return true;
    struct stat st;
    // The name may exist as an ordinary file, so only a directory counts as success. mkdir makes
    // just the last level; the parent must exist.
    return errno == EEXIST && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurlDown::escape(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 from becoming negative indexes into kHex. A space,
    // 0x20, becomes %20, and the byte 0xE4 becomes %E4.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::size_t CurlDown::writeFunction(char* data, std::size_t size, std::size_t count, void* self) {
    auto* down = static_cast<CurlDown*>(self);
    Try* t = down->try_;
    long code = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &code);
    // A resumed try must be answered with 206. A 200 would bring the whole file, which would then
    // be appended to the part already there.
    bool isFile = t->resumeFrom > 0 ? code == 206 : code == 200;
    if (!isFile) {
        t->refused = true;
        return 0;  // ends the transfer before any byte of an error page reaches the file
    }
    std::size_t n = std::fwrite(data, size, count, t->file);
    t->written += static_cast<long>(n * size);
    // After a short write, on a full disk for example, this is less than libcurl handed over,
    // which makes it end the transfer with an error.
    return n * size;
}

int CurlDown::progressFunction(void* self, long long, long long dlnow, long long, long long) {
    auto* down = static_cast<CurlDown*>(self);
    if (down->stop_) return 1;  // interrupts the transfer at once
    if (down->try_) {
        Try* t = down->try_;
        auto now = std::chrono::steady_clock::now();
        if (dlnow != t->lastNow) {
            t->lastNow = dlnow;
            t->lastChange = now;
        } else if (now - t->lastChange > std::chrono::seconds(down->timeout_)) {
            return 1;  // no byte for the whole time-out: this try has stalled
        }
    }
    double remote = g_remoteLength;
    if (remote <= 0 || dlnow <= 0 || !down->try_ || down->try_->written <= 0) return 0;
    // Adds the part from earlier tries, as written counts this try alone. Resuming at 300 of 1000
    // bytes with 200 written reports 50 percent.
    double local = static_cast<double>(down->try_->resumeFrom + down->try_->written);
    if (down->delegate_) down->delegate_->onProgress(local / remote * 100.0, down, down->path_);
    return 0;
}

bool CurlDown::download() {
    if (path_.empty()) path_ = directory_ + fileName_;
    long resumeFrom = getLocalFileLength();
    double remote = g_remoteLength;
    // A file already whole needs no transfer (a range past its end would only be refused).
    if (remote > 0 && resumeFrom == static_cast<long>(remote)) return true;
    // Append mode keeps the bytes to resume from; with nothing there, the file is created or
    // emptied.
    FILE* file = std::fopen(path_.c_str(), resumeFrom > 0 ? "ab+" : "wb");
    if (!file) return false;
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        std::fclose(file);
        return false;
    }
    Try t;
    t.file = file;
    t.curl = curl;
    t.resumeFrom = resumeFrom;
    try_ = &t;
    webOnly(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeout_));
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlDown::writeFunction);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(resumeFrom));
    // libcurl switches progress calls off by default; without this line neither a stop nor a stall
    // would be noticed there.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlDown::progressFunction);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    CURLcode result = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    // Closing writes out the buffered bytes, so the next try measures the true length and resumes
    // at the right place.
    std::fclose(file);
    curl_easy_cleanup(curl);
    try_ = nullptr;
    // The server would not resume (or answered the range with the whole file): start afresh.
    if (result == CURLE_RANGE_ERROR || (resumeFrom > 0 && t.refused && code == 200))
        std::remove(path_.c_str());
    return result == CURLE_OK && !t.refused && (code == 200 || code == 206);
}

void CurlDown::downloadControler() {
    if (g_remoteLength <= 0) {
        if (delegate_) delegate_->onError(kUnknownLength);
        return;
    }
    if (fileName_.empty()) {
        if (delegate_) delegate_->onError(kNoFileName);
        return;
    }
    if (!createDirectory(directory_.c_str())) {
        if (delegate_) delegate_->onError(kNoDirectory);
        return;
    }
    // The two parts are joined without a separator, so the directory has to end with a slash.
    path_ = directory_ + fileName_;
    bool done = false;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        done = download();
        // Checked before the pause, so a stop or a success does not wait for it.
        if (isStopped() || done) break;
        std::this_thread::sleep_for(std::chrono::duration<double>(retryPause_));
    }
    // A stop takes precedence over the result: even a finished download is then not reported.
    if (isStopped()) return;
    if (done) {
        if (delegate_) delegate_->onSuccess(path_);
    } else if (delegate_) {
        delegate_->onError(kAllTriesFailed);
    }
}
