// Pictures from a URL shown inside a node: from the file cache or downloaded, stored and shown.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

namespace eng {
class HttpClient;
class HttpResponse;
class Node;
class Sprite;
}  // namespace eng

// One picture request, made by the caller with new. The loader deletes it when it is done with
// it, unless a listener is told of its end (state not 0): then the creator keeps it.
struct ImageStruct {
    bool forceDownload = false;
    std::string url;
    std::string directory;        // must exist
    std::string fileName;         // a plain name: one with '/' or ".." is never read or written
    eng::Node* target = nullptr;  // null: only load and cache
    int state = 1;                // 1 waiting, 2 shown, 0 no listener call wanted
};

class ImageLoaderCompleteListener {
public:
    virtual void onImageLoaderComplete() = 0;

protected:
    ~ImageLoaderCompleteListener() = default;
};

// Main thread only (the engine's HTTP client completes there); the attaching of a picture and
// the listener call hold the loader's mutex all the same.
class ImageLoader : public eng::Ref {
public:
    static ImageLoader* sharedImageLoader();
    static ImageLoader* createImageLoader(ImageLoaderCompleteListener* listener);

    void loadImage(ImageStruct* record);
    void displayImage(eng::Sprite* sprite, const std::string& path, const eng::Color3B& colour);
    eng::Sprite* displayImageEx(const std::string& path);
    void displayImage(ImageStruct* record, const unsigned char* bytes, std::size_t length);
    void execListener(ImageStruct* record);
    void loadImageFromNetwork(ImageStruct* record);
    void onLoadImageFromNetwork(eng::HttpClient* client, eng::HttpResponse* response);

    // directory + "/" + file name; "" when the file name could climb out of the directory.
    static std::string cachePath(const ImageStruct* record);

    ImageLoaderCompleteListener* listener = nullptr;

private:
    static std::mutex& mutex();
    void finish(ImageStruct* record, eng::HttpResponse* response);

    // Requests in flight, oldest first: the client completes them in sending order, so a
    // completion without a response belongs to the oldest one.
    std::deque<ImageStruct*> pending_;
};
