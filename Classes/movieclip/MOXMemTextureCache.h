#pragma once
// Atlas textures decoded from animation files, shared by key ("<base>@<name>") between stages.
// Not owning: an entry lasts until every take has been given back. Game-loop (GL) thread only.

#include <map>
#include <string>

namespace eng {
class Texture2D;
}

class MOXMemTextureCache {
public:
    // The texture cached under base@name with one more reference, or one decoded from the bytes
    // (decoder chosen by the name's extension, else detected); null when decoding fails. The
    // caller owns the reference it gets and gives it back with releaseTexture.
    static eng::Texture2D* takeTexture(const unsigned char* bytes, int len, const std::string& name,
                                       const std::string& base);
    // Gives back one reference; the last take given back removes the entry.
    static void releaseTexture(eng::Texture2D* texture);
    static eng::Texture2D* findTexture(const std::string& key);

private:
    struct Entry {
        eng::Texture2D* texture;
        int takes;
    };
    static std::map<std::string, Entry> m_TextureMap;
    static std::map<eng::Texture2D*, std::string> m_KeyMap;
};
