/*
 * Keeps textures shared by path or key, and can rebuild them in place after the GL context was
 * lost, so pointers held elsewhere stay valid. The cache owns one reference to a texture from its
 * creation until its removal, and addImage hands out the pointer without adding another. The
 * registry covers textures whose pixels came from memory: it retains them with their source, and
 * reloadAllTextures ends by running its reloadAll.
 */
#include "engine/render/TextureCache.h"

#include <cstdio>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceFile.h"

namespace engine {
namespace {

TextureCache* g_cache = nullptr;
TextureReloadRegistry* g_registry = nullptr;

// Also used to reload: the texture object stays the same and only its pixels and GL name are
// replaced. The decoded image is released whether or not loading worked.
bool loadInto(Texture2D* texture, const std::string& fullPath) {
    Image* image = new Image();
    const bool ok = image->initWithImageFile(fullPath) && texture->initWithImage(image);
    image->release();
    return ok;
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_cache) {
        g_cache = new TextureCache();
        // The hook empties the cache but keeps the instance. It tests g_cache because
        // destroyInstance may have run before the reset.
        Director::getInstance()->addResetHook([] {
            if (g_cache) g_cache->removeAllTextures();
        });
    }
    return g_cache;
}

void TextureCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    // The map is keyed by the full path, so different names that resolve to one file share one
    // texture.
    const std::string full = resourceFullPath(path);
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    auto* texture = new Texture2D();
    if (!loadInto(texture, full)) {
        // A failed load is not stored, so the next call for the same path tries the file again.
        texture->release();
        return nullptr;
    }
    texture->setPath(full);
    textures_[full] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    // A key already in use wins: its texture is returned and the given image is ignored.
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->setPath(key);
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    // The key is tried as given first, which finds textures added from an image, and then as a
    // resource name resolved to its full path.
    if (it == textures_.end()) it = textures_.find(resourceFullPath(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            // Erasing invalidates the iterator, so the loop has to end here. The release may
            // destroy the texture if nobody else retained it.
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    Texture2D* t = textureForKey(key);
    if (t) removeTexture(t);
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    // The map is already empty while the textures are released, so nothing can look up one that is
    // being destroyed.
    old.swap(textures_);
    for (auto& kv : old) kv.second->release();
}

void TextureCache::reloadAllTextures() {
    for (auto& kv : textures_) {
        // Textures added from an image under a key have no file; they keep their state.
        if (kv.second->getPath() == kv.first && !loadInto(kv.second, kv.first)) {
            log("texture %s not reloaded", kv.first.c_str());
        }
    }
    TextureReloadRegistry::getInstance()->reloadAll();
}

TextureReloadRegistry* TextureReloadRegistry::getInstance() {
    if (!g_registry) g_registry = new TextureReloadRegistry();
    return g_registry;
}

void TextureReloadRegistry::destroyInstance() {
    delete g_registry;
    g_registry = nullptr;
}

TextureReloadRegistry::~TextureReloadRegistry() {
    for (Entry& e : entries_) {
        e.texture->release();
        if (e.image) e.image->release();
    }
}

void TextureReloadRegistry::put(const Entry& e) {
    // Retained before the old entry is removed. If the registry holds the only reference,
    // registering the texture again takes its count from 1 to 2 and back to 1; the other order
    // would destroy it midway. The same holds for the image.
    e.texture->retain();
    if (e.image) e.image->retain();
    removeTexture(e.texture);
    entries_.push_back(e);
}

void TextureReloadRegistry::addRawData(Texture2D* texture, const void* data, PixelFormat format,
                                       int pixelsWide, int pixelsHigh, const Size& contentSize) {
    if (!texture || !data) return;
    Entry e;
    e.texture = texture;
    e.data = data;
    e.format = format;
    e.width = pixelsWide;
    e.height = pixelsHigh;
    e.contentSize = contentSize;
    put(e);
}

void TextureReloadRegistry::addImage(Texture2D* texture, Image* image) {
    if (!texture || !image) return;
    Entry e;
    e.texture = texture;
    e.image = image;
    put(e);
}

void TextureReloadRegistry::removeTexture(Texture2D* texture) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->texture == texture) {
            // The entry is copied because erase invalidates it, while its pointers are still
            // needed for the releases.
            Entry e = *it;
            entries_.erase(it);
            e.texture->release();
            if (e.image) e.image->release();
            return;
        }
    }
}

void TextureReloadRegistry::reloadAll() {
    for (Entry& e : entries_) {
        // An entry has either an image or raw pixels. Raw pixels are read again from the caller's
        // own memory, as only the pointer was stored.
        if (e.image) {
            e.texture->initWithImage(e.image);
        } else {
            e.texture->initWithData(e.data, e.format, e.width, e.height, e.contentSize);
        }
    }
}

}  // namespace engine
