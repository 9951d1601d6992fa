// The texture cache.
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {
// Read when addImage loads a file, so a change doesn't touch textures already in the cache.
bool g_pvrPremultiplied = false;
bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction would wrap around for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

void TextureCache::setPVRImagesHavePremultipliedAlpha(bool on) {
    g_pvrPremultiplied = on;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& name) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    // A name that resolves to no file is its own key, which suits textures registered from memory.
    return full.empty() ? name : full;
}

// Looks under the name as given, then under the resolved path, so two names for one file share a
// texture. The pointer returned carries no reference for the caller, who must retain it to keep it
// past a sweep or removal.
Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    auto byName = textures_.find(name);
    if (byName != textures_.end()) return byName->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(name);
    if (full.empty()) {
        log("texture %s: file not found", name.c_str());
        return nullptr;
    }
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    SDL_Surface* surface = decodeImage(FileUtils::getInstance().getFileData(full), name);
    if (!surface) return nullptr;
    Texture2D* texture = new Texture2D();
    // The surface belongs to the texture from this call on, so it is not freed here on failure.
    if (!texture->initWithSurface(surface)) {
        delete texture;
        return nullptr;
    }
    texture->description = name;
    if (endsWith(name, ".pvr.ccz") || endsWith(name, ".pvr"))
        texture->setPremultipliedAlpha(g_pvrPremultiplied);
    textures_[full] = texture;  // the cache's reference
    fromFiles_.insert(full);
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture || key.empty()) return;
    // Retained before the old one is released: registering the same texture again under its key
    // could otherwise free it in between.
    texture->retain();
    auto it = textures_.find(key);
    if (it != textures_.end()) it->second->release();
    textures_[key] = texture;
    // The key may have belonged to a picture from a file. Forgetting that keeps sweepUnused from
    // dropping a texture no file can bring back.
    fromFiles_.erase(key);
    idle_.erase(key);
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second == texture) {
            // The key is read through the iterator, so both sets are updated before the entry is
            // erased. Only the first entry found goes, and the same texture under another key
            // stays with its own reference.
            fromFiles_.erase(it->first);
            idle_.erase(it->first);
            it->second->release();
            textures_.erase(it);
            return;
        }
}

void TextureCache::removeAllTextures() {
    for (auto& entry : textures_) entry.second->release();
    textures_.clear();
    fromFiles_.clear();
    idle_.clear();
}

// A picture with only the cache's reference is noted at one sweep and released at the next. If
// something holds it at a sweep in between, it is left out of the new set and the wait starts
// over.
std::size_t TextureCache::sweepUnused() {
    std::size_t gone = 0;
    std::set<std::string> idle;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!fromFiles_.count(it->first) || it->second->getReferenceCount() > 1) {
            ++it;
            continue;
        }
        if (!idle_.count(it->first)) {
            idle.insert(it->first);
            ++it;
            continue;
        }
        fromFiles_.erase(it->first);
        it->second->release();
        it = textures_.erase(it);
        ++gone;
    }
    // The new set replaces the old one whole, so keys that went or came back into use drop out.
    idle_.swap(idle);
    return gone;
}

void TextureCache::reloadAllTextures() {
    // Only drops the SDL textures. Each is made again when sdlTexture is next called.
    for (auto& entry : textures_) entry.second->invalidate();
}

void TextureCache::dropStretchesUnusedBefore(unsigned long frame) {
    for (auto& entry : textures_) entry.second->dropStretchesUnusedBefore(frame);
}

void TextureCache::dropAllStretchesUnusedBefore(unsigned long frame) {
    for (auto& entry : textures_) entry.second->dropAllStretchesUnusedBefore(frame);
}

std::size_t TextureCache::keptStretchPixels() const {
    std::size_t pixels = 0;
    for (const auto& entry : textures_) pixels += entry.second->keptStretchPixels();
    return pixels;
}

void TextureCache::dumpCachedTextureInfo() const {
    std::size_t bytes = 0, kept = 0;
    for (auto& entry : textures_) {
        Texture2D* t = entry.second;
        // Four bytes per pixel, widened before multiplying: a 1024 x 1024 picture counts as 4096
        // KB.
        std::size_t b = static_cast<std::size_t>(t->pixelsWide()) * t->pixelsHigh() * 4;
        bytes += b;
        kept += t->keptStretchPixels() * 4;
        log("texture \"%s\" rc=%u %dx%d %zu KB, kept stretches %zu KB", entry.first.c_str(),
            t->getReferenceCount(), t->pixelsWide(), t->pixelsHigh(), b / 1024,
            t->keptStretchPixels() * 4 / 1024);
    }
    log("texture cache: %zu textures, %zu KB, kept stretches %zu KB", textures_.size(), bytes / 1024,
        kept / 1024);
}

}  // namespace eng
