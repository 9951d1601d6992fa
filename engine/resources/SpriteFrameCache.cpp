// The sprite-frame cache.
#include "engine/resources/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FramePlaceholder.h"
#include "engine/resources/Plist.h"

namespace eng {

namespace {
// Keeps sprite frames by name and loads them from sheet property lists. Both
// addSpriteFramesWithFile forms end in load(), which reads the list, gets the texture from the
// director's texture cache, cuts a frame for each usable entry and records the names under the
// sheet, so that the sheet can later be removed as a unit. The cache holds one reference to each
// stored frame. Failed lookups are remembered in a bounded set, and adding a frame clears the
// memory of its name.
SpriteFrameCache* g_cache = nullptr;

// Both bounds keep the missed names' memory small whatever names come: names alike in their
// first 256 bytes count as one, and past 4096 names a name may be reported again.
constexpr std::size_t kMaxReported = 4096;
std::string reportKey(const std::string& name) {
    return name.substr(0, 256);
}

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // The slash is kept so a file name can be appended directly: "ui/hud.plist" gives "ui/", and a
    // path without a slash gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_cache) g_cache = new SpriteFrameCache();
    return g_cache;
}

void SpriteFrameCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return load(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return load(plist, textureFile);
}

bool SpriteFrameCache::load(const std::string& plist, const std::string& textureFile) {
    PlistValue root = PlistReader::load(plist);
    if (!root.isDict() || !root["frames"].isDict()) {
        log("sprite sheet %s: no frames", plist.c_str());
        return false;
    }
    // The caller's texture wins, then the one named in the metadata, then the sheet's own name.
    // For ui/hud.plist, a metadata name of hud_a.png becomes ui/hud_a.png, a name with a slash is
    // used as it stands, and no name gives ui/hud.png.
    std::string texName = textureFile;
    if (texName.empty()) {
        texName = root["metadata"]["textureFileName"].asString();
        if (texName.empty()) {
            // Same name as the sheet, as a picture.
            texName = plist.substr(0, plist.rfind('.')) + ".png";
        } else if (texName.find('/') == std::string::npos) {
            texName = folderOf(plist) + texName;
        }
    }
    // Fetched before anything in the cache changes: when a repeated load fails here, the frames
    // and names of the earlier one stay in place. It also means isSheetLoaded turns true only once
    // a texture was found.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(texName);
    if (!texture) {
        log("sprite sheet %s: texture %s unusable", plist.c_str(), texName.c_str());
        return false;
    }
    // The sheet's names as this reading found them: a sheet read again lists them once, not once a reading.
    std::vector<std::string>& names = bySheet_[plist];
    names.clear();
    for (const auto& entry : root["frames"].dict()) {
        const PlistValue& f = entry.second;
        Rect r = parseRect(f["frame"].asString());
        // Sheets come in two layouts: one "frame" string, or separate numbers. When "x" is present
        // the numbers replace the rectangle parsed from the string.
        if (f.has("x")) r = Rect(f["x"].asReal(), f["y"].asReal(), f["width"].asReal(), f["height"].asReal());
        // A frame outside its texture would read past the pixels.
        if (r.size.width <= 0 || r.size.height <= 0 || r.getMinX() < 0 || r.getMinY() < 0 ||
            r.getMaxX() > texture->pixelsWide() || r.getMaxY() > texture->pixelsHigh()) {
            log("sprite sheet %s: frame %s outside its texture, skipped", plist.c_str(), entry.first.c_str());
            continue;
        }
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, r);
        frame->setOffset(parsePoint(f["offset"].asString()));
        addSpriteFrame(frame, entry.first);
        names.push_back(entry.first);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // The new reference is taken before the old one is dropped, so adding the same frame again
    // under its name cannot destroy it in between.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) it->second->release();
    frames_[name] = frame;
    // The name exists now, so a miss after a later removal is news and gets logged again.
    reported_.erase(reportKey(name));
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = bySheet_.find(plist);
    if (it == bySheet_.end()) return;
    // Names already removed one by one are passed over. removeSpriteFrameByName does not touch
    // bySheet_, so the list being walked stays intact until the erase below.
    for (const std::string& name : it->second) removeSpriteFrameByName(name);
    bySheet_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    // Drops only the cache's reference; a frame retained elsewhere lives on.
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& e : frames_) e.second->release();
    frames_.clear();
    // Without this, isSheetLoaded would go on reporting sheets whose frames are gone. The missed
    // names are kept; they go with the instance.
    bySheet_.clear();
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        std::string key = reportKey(name);
        // A name already reported returns quietly. The set is mutable because this lookup is const
        // yet has to remember its misses.
        if (reported_.count(key)) return nullptr;
        // When full, the set is emptied as a whole instead of dropping single names, so the memory
        // stays bounded at the price of some repeated log lines.
        if (reported_.size() >= kMaxReported) reported_.clear();
        reported_.insert(key);
        log("sprite frame \"%s\" not found", FramePlaceholder::printable(name).c_str());
        return nullptr;
    }
    return it->second;
}

}  // namespace eng
