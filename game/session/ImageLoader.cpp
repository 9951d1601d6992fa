// Pictures from a URL shown inside a node, with a file cache.
#include "game/session/ImageLoader.h"

#include <cstdio>

#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"

// Turns a picture request into a sprite attached to a node, from the file cache when the file is
// there, otherwise by download. loadImage picks the source; a download waits in pending_ until
// onLoadImageFromNetwork matches it and finish stores and shows the bytes. These request paths end
// in execListener, which either tells the listener or deletes the record, so a record must not be
// touched after that call. The two overloads taking a path work without a record and draw straight
// from a file.
std::mutex& ImageLoader::mutex() {
    // Allocated once and never deleted, so the lock stays usable even while other static objects
    // are being destroyed at exit.
    static std::mutex* m = new std::mutex();
    return *m;
}

ImageLoader* ImageLoader::sharedImageLoader() {
    static ImageLoader* shared = [] {
        // Creates the lock before the shared loader exists; the static initialiser runs this once,
        // on the first call.
        mutex();
        return new ImageLoader();
    }();
    return shared;
}

// The returned loader is autoreleased, so a caller that needs it beyond the current pool must
// retain it.
ImageLoader* ImageLoader::createImageLoader(ImageLoaderCompleteListener* listener) {
    sharedImageLoader();
    auto* loader = new ImageLoader();
    loader->listener = listener;
    loader->autorelease();
    return loader;
}

// Directory "cache" with name "7.png" gives "cache/7.png", while "a/7.png" or ".." gives "". An
// empty result switches off both the cache read and the cache write, but the picture is still
// downloaded and shown.
std::string ImageLoader::cachePath(const ImageStruct* record) {
    if (!record || record->fileName.empty() || record->fileName.find('/') != std::string::npos ||
        record->fileName == "." || record->fileName == "..")
        return "";
    return record->directory + "/" + record->fileName;
}

// Null for empty bytes and for bytes no texture can be made from; callers must test the result.
static eng::Sprite* decode(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return nullptr;
    eng::Texture2D* texture = eng::Texture2D::createWithImageData(bytes);
    return texture ? eng::Sprite::createWithTexture(texture) : nullptr;
}

void ImageLoader::loadImage(ImageStruct* record) {
    if (!record) return;
    std::string path = cachePath(record);
    // A forced download skips only this read; finish still writes the new bytes to the same path.
    if (!record->forceDownload && !path.empty() && eng::FileUtils::getInstance().isFileExist(path)) {
        std::vector<unsigned char> bytes = eng::FileUtils::getInstance().getFileData(path);
        if (record->target) {
            displayImage(record, bytes.data(), bytes.size());
        } else {
            execListener(record);
        }
        return;
    }
    loadImageFromNetwork(record);
}

// A file that cannot be decoded leaves the sprite as it was, its size included. On success the
// sprite takes the picture's size, so layout that depends on it must come after this call.
void ImageLoader::displayImage(eng::Sprite* sprite, const std::string& path, const eng::Color3B& colour) {
    if (!sprite) return;
    eng::Sprite* picture = decode(eng::FileUtils::getInstance().getFileData(path));
    if (!picture) return;
    picture->setAnchorPoint(eng::Point(0, 0));
    picture->setPosition(eng::Point(0, 0));
    picture->setColor(colour);
    sprite->addChild(picture, 0, 1);
    sprite->setContentSize(picture->getContentSize());
}

// An unreadable file gives an empty sprite rather than null, so the result can be added to a node
// unchecked.
eng::Sprite* ImageLoader::displayImageEx(const std::string& path) {
    eng::Sprite* picture = decode(eng::FileUtils::getInstance().getFileData(path));
    return picture ? picture : eng::Sprite::create();
}

void ImageLoader::displayImage(ImageStruct* record, const unsigned char* bytes, std::size_t length) {
    if (!record) return;
    eng::Sprite* picture = bytes ? decode(std::vector<unsigned char>(bytes, bytes + length)) : nullptr;
    {
        // This lock has to end with its block: execListener below takes the same mutex, which is
        // not recursive, and would deadlock if it were still held.
        std::lock_guard<std::mutex> lock(mutex());
        // Only a waiting record is drawn. State 2 has its picture already and would get a second
        // child; state 0 gets none, and execListener then deletes the record.
        if (picture && record->state == 1 && record->target) {
            picture->setAnchorPoint(eng::Point(0, 0));
            picture->setPosition(eng::Point(0, 0));
            record->state = 2;
            record->target->addChild(picture);
            record->target->setContentSize(picture->getContentSize());
        }
    }
    // Bytes that are no picture still end the request: the listener hears of it and the record
    // is not left behind.
    execListener(record);
}

void ImageLoader::execListener(ImageStruct* record) {
    if (!record) return;
    std::lock_guard<std::mutex> lock(mutex());
    // The record survives only when a listener is told, because its creator then owns it. Without
    // a listener, or with state 0, it is deleted here.
    if (listener && record->state != 0) {
        listener->onImageLoaderComplete();
    } else {
        delete record;
    }
}

void ImageLoader::loadImageFromNetwork(ImageStruct* record) {
    eng::HttpRequest* request = eng::HttpRequest::create();
    request->setUrl(record->url);
    request->setRequestType(eng::HttpRequest::Type::Get);
    request->setTag("GET IMAGE");
    request->setUserData(record);
    // The target must outlive the download: a screen closed meanwhile must not be drawn into.
    if (record->target) record->target->retain();
    // Queued before sending, so the completion finds the record however soon it comes.
    pending_.push_back(record);
    request->setResponseCallback(this, &ImageLoader::onLoadImageFromNetwork);
    eng::HttpClient::getInstance()->send(request);
}

void ImageLoader::onLoadImageFromNetwork(eng::HttpClient*, eng::HttpResponse* response) {
    ImageStruct* record = nullptr;
    if (response && response->getHttpRequest()) {
        record = static_cast<ImageStruct*>(response->getHttpRequest()->getUserData());
        // Matched by address and taken out, so that a later completion without a response cannot
        // pick a finished record from the front.
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (*it == record) {
                pending_.erase(it);
                break;
            }
        }
    } else if (!pending_.empty()) {
        record = pending_.front();
        pending_.pop_front();
    }
    if (record) finish(record, response);
}

void ImageLoader::finish(ImageStruct* record, eng::HttpResponse* response) {
    // Kept apart because execListener may delete the record before the release at the end, which
    // balances the retain in loadImageFromNetwork.
    eng::Node* target = record->target;
    // No response at all ends the request like a failed one: the listener hears, nothing shows.
    if (!response || !response->isSucceed()) {
        execListener(record);
    } else {
        const std::vector<char>& body = response->getResponseData();
        std::string path = cachePath(record);
        if (!path.empty()) {
            std::vector<unsigned char> bytes(body.begin(), body.end());
            eng::FileUtils::getInstance().writeFile(path, bytes);
        }
        if (record->target) {
            displayImage(record, reinterpret_cast<const unsigned char*>(body.data()), body.size());
        } else {
            execListener(record);
        }
    }
    if (target) target->release();
}
