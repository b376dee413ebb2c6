#pragma once
// One shared texture per full path, kept until removed; and the registry of textures made from
// memory (raw pixels or a decoded image) that a reload rebuilds after the GL context was lost.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of a resource name or full path; null for a missing or undecodable file.
    Texture2D* addImage(const std::string& path);
    // Caches a texture made from a decoded image under a key.
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* textureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Rebuilds into the same objects, with new GL names, every cached texture (from its file)
    // and every registry entry.
    void reloadAllTextures();
    size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;
    ~TextureCache();
    std::map<std::string, Texture2D*> textures_;
};

class TextureReloadRegistry {
public:
    static TextureReloadRegistry* getInstance();
    static void destroyInstance();

    // The pixels must stay alive while registered; the texture is retained.
    void addRawData(Texture2D* texture, const void* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                    const Size& contentSize);
    // Texture and image are retained.
    void addImage(Texture2D* texture, Image* image);
    void removeTexture(Texture2D* texture);
    void reloadAll();
    size_t size() const { return entries_.size(); }

private:
    TextureReloadRegistry() = default;
    ~TextureReloadRegistry();
    struct Entry {
        Texture2D* texture = nullptr;
        Image* image = nullptr;
        const void* data = nullptr;
        PixelFormat format = PixelFormat::RGBA8888;
        int width = 0;
        int height = 0;
        Size contentSize;
    };
    void put(const Entry& e);
    std::vector<Entry> entries_;
};

}  // namespace engine
