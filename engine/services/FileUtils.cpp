// Search-path resolution, whole-file reads and writes in the writable directory.
#include "engine/services/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace eng {

// Finds resource files by name, reads them whole, and writes, removes or renames files at paths
// given by the caller. getFileData, getStringFromFile and isFileExist resolve names through
// fullPathForFilename, while the writing methods, removeFile, readFileUpTo and keepDamaged use the
// path as it stands. Writes end in writeBytes, which fills a temporary file and renames it over
// the target. One mutex guards the search paths, resource root and writable path; it is held to
// copy or change them, not while files are touched.
FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : resourceRoot_(".") {}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = std::move(paths);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.push_back(path);
}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty root becomes the current directory, so the paths built from it stay relative rather
    // than starting at a bare name.
    resourceRoot_ = dir.empty() ? std::string(".") : dir;
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

bool FileUtils::isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool FileUtils::climbsOut(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Only a whole part between slashes counts: "a/../b" is refused, while "a..b" and "..."
        // pass.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

bool FileUtils::isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FileUtils::joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    // The system calls stop at a zero byte, so a name containing one would be checked as one path
    // and opened as another.
    if (name.empty() || name.find('\0') != std::string::npos) return "";
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";
    if (climbsOut(name)) {
        eng::log("FileUtils: refusing name that leaves the resource folders: %s", name.c_str());
        return "";
    }
    std::vector<std::string> paths;
    std::string root;
    {
        // The settings are copied under the lock and searched without it, so slow file lookups do
        // not block other threads, and a change made meanwhile does not disturb the loop.
        std::lock_guard<std::mutex> lock(mutex_);
        paths = searchPaths_;
        root = resourceRoot_;
    }
    for (const std::string& searchPath : paths) {
        // A relative search path hangs from the root: root "data", search path "hd" and name
        // "a.png" give "data/hd/a.png". The first hit wins, and "data/a.png" is tried last.
        std::string dir = isAbsolute(searchPath) ? searchPath : joinPath(root, searchPath);
        std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = joinPath(root, name);
    return isRegularFile(candidate) ? candidate : "";
}

// A missing file, a failed read and an empty file all give an empty vector; use isFileExist where
// the difference matters.
std::vector<unsigned char> FileUtils::getFileData(const std::string& path) const {
    std::vector<unsigned char> data;
    std::string full = fullPathForFilename(path);
    if (full.empty()) return data;
    FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) return data;
    unsigned char buffer[16384];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    // fread returns 0 at the end and on an error alike, so the error flag decides; a partly read
    // file is thrown away.
    if (std::ferror(file)) {
        eng::log("FileUtils: read error in %s", full.c_str());
        data.clear();
    }
    std::fclose(file);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<unsigned char> data = getFileData(path);
    return std::string(data.begin(), data.end());
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !fullPathForFilename(path).empty();
}

std::string FileUtils::defaultWritablePath() const {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A value that is unset or not absolute is passed over, and the next choice is tried.
    if (dataHome && isAbsolute(dataHome)) return joinPath(dataHome, "ddz/");
    const char* home = std::getenv("HOME");
    if (home && isAbsolute(home)) return joinPath(home, ".local/share/ddz/");
    return "/tmp/ddz/";
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The default is worked out on first use and then kept. Setting an empty writable path
        // clears it, so the next call works it out again.
        if (writablePath_.empty()) writablePath_ = defaultWritablePath();
        path = writablePath_;
    }
    // Tried on each call, so a folder deleted in the meantime is made again. The path is returned
    // even when this fails; the caller learns of it when a write fails.
    if (!createDirectory(path)) eng::log("FileUtils: cannot create writable folder %s", path.c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A trailing slash is added so that callers can append a file name directly.
    writablePath_ = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

bool FileUtils::createDirectory(const std::string& dir) const {
    if (dir.empty()) return false;
    std::string partial;
    std::size_t start = 0;
    while (start < dir.size()) {
        std::size_t end = dir.find('/', start);
        if (end == std::string::npos) end = dir.size();
        partial = dir.substr(0, end);
        // Makes each parent in turn: "/a/b" gives an empty part, which is skipped, then "/a", then
        // "/a/b". EEXIST is fine here because the path may already be there.
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        start = end + 1;
    }
    struct stat info;
    // EEXIST is also reported when a plain file has the name, so the last word is whether the full
    // path is a folder.
    return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileUtils::writeFile(const std::string& path, const std::vector<unsigned char>& bytes) const {
    return writeBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool FileUtils::writeFile(const std::string& path, const std::string& text) const {
    return writeBytes(path, text.data(), text.size());
}

bool FileUtils::writeBytes(const std::string& path, const char* data, std::size_t size) const {
    if (path.empty() || path.back() == '/') return false;
    std::size_t slash = path.rfind('/');
    // A path without a slash lies in the current directory and one such as "/x" in the root, so
    // neither needs a folder made.
    if (slash != std::string::npos && slash > 0 && !createDirectory(path.substr(0, slash))) {
        eng::log("FileUtils: cannot create folder for %s", path.c_str());
        return false;
    }
    // Placed beside the target because rename replaces a file in one step only within the same
    // file system. Readers see the old content or the new, not a half-written mix.
    std::string temp = path + ".tmpXXXXXX";
    // mkstemp replaces the X characters in place, so it needs a writable, zero-terminated buffer;
    // the same buffer names the file for the rename and the clean-up.
    std::vector<char> tempName(temp.begin(), temp.end());
    tempName.push_back('\0');
    int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        eng::log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < size) {
        // write may accept fewer bytes than asked, so the loop goes on from done; a call
        // interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0644);
    // Some file systems report a failed write only at close, so this must be checked before the
    // rename replaces the good file.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tempName.data(), path.c_str()) != 0) ok = false;
    if (!ok) {
        eng::log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tempName.data());
    }
    return ok;
}

bool FileUtils::removeFile(const std::string& path) const {
    if (path.empty()) return false;
    // A file that is already gone counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

FileUtils::ReadResult FileUtils::readFileUpTo(const std::string& path, std::size_t maxBytes,
                                              std::string& out) const {
    out.clear();
    if (path.empty()) return ReadResult::Missing;
    FILE* file = std::fopen(path.c_str(), "rb");
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist and counts
    // as missing, not as failed.
    if (!file) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat info;
    ReadResult result = ReadResult::Ok;
    // Asks about the open file rather than the path, so the size belongs to the file being read.
    // Folders and devices are refused.
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        result = ReadResult::Failed;
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result = ReadResult::TooLarge;
    } else {
        out.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = out.empty() ? 0 : std::fread(&out[0], 1, out.size(), file);
        // A file that grew since the look at its size is still held to the limit.
        char extra;
        // A short read means the file shrank after its size was taken. It is reported as a
        // failure, not returned cut off.
        if (std::ferror(file) || got != out.size()) {
            result = ReadResult::Failed;
        } else if (std::fread(&extra, 1, 1, file) == 1) {
            result = ReadResult::TooLarge;
        }
    }
    std::fclose(file);
    if (result != ReadResult::Ok) out.clear();
    return result;
}

std::string FileUtils::keepDamaged(const std::string& path) const {
    if (path.empty()) return "";
    for (int n = 1; n <= 1000; ++n) {
        // The names tried are ".damaged", then ".damaged.2" up to ".damaged.1000", added to the
        // full path so that the file stays in its folder.
        std::string aside = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
        struct stat info;
        // rename would replace an existing file, so names in use are skipped. lstat also counts a
        // symbolic link whose target is gone.
        if (::lstat(aside.c_str(), &info) == 0) continue;
        // A failure here ends the search instead of trying the next number; a path that does not
        // exist also ends this way, with an empty answer.
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        eng::log("FileUtils: cannot move %s aside: %s", path.c_str(), std::strerror(errno));
        return "";
    }
    eng::log("FileUtils: cannot move %s aside: every .damaged name is taken", path.c_str());
    return "";
}

}  // namespace eng
