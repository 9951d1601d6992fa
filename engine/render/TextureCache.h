// Textures by file name, resolved through the search paths, shared by every sprite.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/render/Texture2D.h"

namespace eng {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the file (PNG or JPEG content, whatever the name says: ".pvr.ccz" names hold
    // PNG data here). Null and one log line when the file is missing or not a picture.
    Texture2D* addImage(const std::string& name);
    // Registers a texture made in memory under a key (retained).
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* textureForKey(const std::string& name) const;
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Makes every SDL texture again from its pixels.
    void reloadAllTextures();
    // Lets go of the pictures read from files that nothing but the cache held at this sweep and at the one
    // before (a screen left, a dialog closed), with their kept stretches: a screen that asks for one again
    // reads its file again. Textures registered by key stay, since nothing could make them again. The
    // director sweeps once a second. Answers how many went.
    std::size_t sweepUnused();
    // Lets go of the large kept stretches of cached pictures that no frame since `frame` has drawn.
    void dropStretchesUnusedBefore(unsigned long frame);
    // Lets go of every kept stretch, small ones too, of cached pictures that no frame since `frame` has
    // drawn: what a screen left behind on a picture the next one still holds.
    void dropAllStretchesUnusedBefore(unsigned long frame);
    // One log line per texture and a total.
    void dumpCachedTextureInfo() const;
    std::size_t count() const { return textures_.size(); }
    // The pixels of every cached picture's kept stretches.
    std::size_t keptStretchPixels() const;

    // Pictures from ".pvr.ccz" files are marked premultiplied when on.
    static void setPVRImagesHavePremultipliedAlpha(bool on);

private:
    std::string keyFor(const std::string& name) const;
    std::map<std::string, Texture2D*> textures_;
    std::set<std::string> fromFiles_;  // keys of the textures addImage read, which it can read again
    std::set<std::string> idle_;       // of those, the ones held by nothing else at the last sweep
};

}  // namespace eng
