// File access for the engine: resource search paths, whole-file reads and the writable directory.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// Resolution order for a relative name: each search path in order (a relative search path is
// taken against the resource root), then the resource root itself. Absolute names pass through
// unchanged when the file exists. Relative names with a ".." component are refused, so a name
// built from outside data cannot climb out of the resource folders.
//
// Thread-safe: the image loader and downloads call it off the main thread.
class FileUtils {
public:
    static FileUtils& getInstance();

    FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    void setSearchPaths(std::vector<std::string> paths);
    std::vector<std::string> getSearchPaths() const;
    void addSearchPath(const std::string& path);

    // Folder that relative search paths are taken against; default the current directory.
    void setResourceRoot(const std::string& dir);
    std::string getResourceRoot() const;

    // Full path of the first existing regular file for the name; "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;

    // The whole file, resolved through fullPathForFilename; empty when missing or unreadable.
    std::vector<unsigned char> getFileData(const std::string& path) const;
    std::string getStringFromFile(const std::string& path) const;
    bool isFileExist(const std::string& path) const;

    // Folder for files the game writes, ending with '/'. Default: $XDG_DATA_HOME/ddz/ (or
    // ~/.local/share/ddz/), created on first use. Tests point it at a temporary folder.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // Writes through a temporary file renamed over the target, so a crash mid-write leaves the
    // old contents rather than half a file. Creates missing parent folders. False on failure.
    bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) const;
    bool writeFile(const std::string& path, const std::string& text) const;
    // Creates the folder and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& dir) const;
    // True when the file is gone afterwards (including when it never existed).
    bool removeFile(const std::string& path) const;

    enum class ReadResult { Ok, Missing, TooLarge, Failed };
    // The whole file at a path as it stands (no search paths) when it holds at most maxBytes; the
    // size is looked at before anything is read, so a huge file costs nothing. out is empty unless Ok.
    ReadResult readFileUpTo(const std::string& path, std::size_t maxBytes, std::string& out) const;
    // Moves a file that could not be read aside to "<path>.damaged" (".damaged.2", ".damaged.3", ...
    // when that name is taken), so that a new file can take its place and nothing is lost. The name
    // it now has, or "" when it cannot be moved (then it must not be written over).
    std::string keepDamaged(const std::string& path) const;

private:
    static bool isAbsolute(const std::string& path);
    static bool climbsOut(const std::string& name);
    static bool isRegularFile(const std::string& path);
    static std::string joinPath(const std::string& dir, const std::string& name);
    bool writeBytes(const std::string& path, const char* data, std::size_t size) const;
    std::string defaultWritablePath() const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    mutable std::string writablePath_;
};

}  // namespace eng
