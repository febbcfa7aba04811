#pragma once
// The node that shows the animations of one animation file. It loads the file (a zip container,
// an animation file with or without an image file, or a stream and a texture), owns its events,
// clips, embedded files and atlas, creates playing instances by clip name, advances them from
// the wall clock every frame and draws all of them with one vertex buffer, one texture and one
// indexed draw call per 16384 quads (indices are 16-bit) with its own two-colour shader.
// It can also paint pictures, sprites or text into the atlas region of a single-quad clip, and
// grey out everything it draws. Game-loop (GL) thread only.
//
// GL objects (program, vertex buffer) are made on the first draw, so a stage can load and play
// without a GL context (tools, tests); only textures need one.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "movieclip/MOXDataBuffer.h"
#include "movieclip/MOXMemFile.h"
#include "movieclip/MOXMovieClip.h"
#include "movieclip/MOXMovieClipInstance.h"
#include "movieclip/MOXMovieEvent.h"
#include "movieclip/MOXStreamData.h"

namespace eng {
class GLProgram;
class Image;
class Renderer;
class Sprite;
class Texture2D;
struct Color3B;
}  // namespace eng

// Told when a stage creates or ends an instance. The stage retains lifeObObject() while the
// observer is registered.
class MOXMovieClipInstanceLifeOb {
public:
    virtual ~MOXMovieClipInstanceLifeOb() = default;
    virtual eng::Ref* lifeObObject() = 0;
    virtual void onCreateMovieClipInstance(MOXMovieClipInstance* instance) = 0;
    virtual void onDestroyMovieClipInstance(MOXMovieClipInstance* instance) = 0;
};

// Where the texture record of a version-2 file lies in the stream it was read from.
struct MOXTextureRecord {
    bool present = false;
    std::string name;
    const unsigned char* bytes = nullptr;  // points into the stream
    int length = 0;
};

class MOXMovieClipStage : public eng::Node {
public:
    // Autoreleased stages, or null when loading fails.
    static MOXMovieClipStage* createWithZipFile(const std::string& path);
    static MOXMovieClipStage* createWithANIFile(const std::string& aniPath);
    static MOXMovieClipStage* createWithANIFileAndTextureFile(const std::string& aniPath,
                                                              const char* texturePath);
    // shared: the texture is also held elsewhere and is copied before the stage paints into it.
    static MOXMovieClipStage* createWithANIAndTexture(MOXStreamData* stream, eng::Texture2D* texture,
                                                      bool shared, const std::string& key);

    MOXMovieClipStage();
    ~MOXMovieClipStage() override;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(eng::Renderer* renderer, const eng::AffineTransform& transform) override;

    virtual bool initWithANIFile(const std::string& path);
    virtual bool initWithANIFileAndTextureFile(const std::string& aniPath, const char* texturePath);
    virtual bool initWithZipFile(const std::string& path);
    virtual bool initWithANIAndTexture(MOXStreamData* stream, eng::Texture2D* texture, bool shared,
                                       const std::string& key);

    // Reads the events, clips and embedded files of an animation file, without GL. False (with a
    // log line) when the file is cut short or unusable; inconsistent clips and entries are
    // skipped with a log line. The texture record, if any, is described in *texture.
    bool loadAnimation(MOXStreamData* stream, const std::string& key, MOXTextureRecord* texture);

    int getVersion() const { return version_; }
    int getFrameRate() const { return frameRate_; }
    const std::string& getKey() const { return key_; }
    // Null when the index is outside the table.
    MOXMovieEvent* getEvent(int index) const;
    int getEventCount() const { return static_cast<int>(events_.size()); }
    MOXMovieClip* getMovieClipByName(const std::string& name) const;
    const std::map<std::string, MOXMovieClip*>& getMovieClips() const { return clips_; }
    MOXMemFile* getMemFile(const std::string& name) const;
    const std::map<std::string, MOXMemFile*>& getMemFiles() const { return files_; }
    eng::Texture2D* getTexture() const { return texture_; }
    bool isTextureShared() const { return textureShared_; }
    void setZorderDirty() { zOrderDirty_ = true; }

    // A new instance playing the named clip from frame 0 once, owned by the stage; null when
    // there is no such clip.
    MOXMovieClipInstance* createMovieClipInstanceByName(const std::string& name);
    MOXMovieClipInstance* getMovieClipInstanceByTag(const std::string& tag) const;
    const std::vector<MOXMovieClipInstance*>& getMovieClipInstances() const { return instances_; }
    void removeMovieClipInstance(MOXMovieClipInstance* instance);
    void removeMovieClipInstanceByTag(const std::string& tag);
    void removeMovieClipInstanceByName(const std::string& clipName);

    void addMovieClipInstanceLifeOb(MOXMovieClipInstanceLifeOb* observer);
    void removeMovieClipInstanceLifeOb(MOXMovieClipInstanceLifeOb* observer);
    void notifyCreateMovieClipInstance(MOXMovieClipInstance* instance);
    void notifyDestroyMovieClipInstance(MOXMovieClipInstance* instance);

    // Draws everything in grey = dot(rgb, (r, g, b)); (0, 0, 0) restores the colours.
    void setGrey(float r, float g, float b);

    // Paint new pixels into the atlas region of a clip with exactly one frame holding exactly one
    // quad, turned to the region's orientation; other clips are left alone.
    void replaceMovieClip(const std::string& clipName, eng::Image* image);
    void replaceMovieClip(const std::string& clipName, const std::string& imagePath);
    void replaceMovieClip(const std::string& clipName, eng::Sprite* sprite);
    void replaceMovieClip(const std::string& clipName, const std::string& text, const std::string& fontName,
                          int fontSize, const eng::Color3B& color);

    // Quads uploaded by the last geometry rebuild.
    int getQuadCount() const { return quadCount_; }
    // Draw calls the last draw issued.
    int getLastDrawCalls() const { return lastDrawCalls_; }
    // Rebuilds and uploads the vertex data now if some instance changed (a draw does it too).
    void rebuildGeometry();

private:
    void destroyContents();
    bool ensureGL();
    void releaseGL();
    void releaseTexture();
    // The region of a single-quad clip in texture pixels, as the picture is seen; false when the
    // clip does not qualify.
    bool regionOf(const std::string& clipName, int* x, int* y, int* w, int* h, int* rotation) const;
    bool makeTexturePrivate();

    int frameRate_ = -1;
    std::vector<MOXMovieEvent*> events_;
    int version_ = -1;
    std::map<std::string, MOXMovieClip*> clips_;
    std::vector<MOXMovieClipInstance*> instances_;
    std::set<MOXMovieClipInstanceLifeOb*> observers_;
    int quadCount_ = 0;
    bool geometryDirty_ = false;
    bool zOrderDirty_ = false;
    // A texture from the memory cache also holds its take there, handed back by releaseTexture.
    eng::RefPtr<eng::Texture2D> texture_;
    bool textureShared_ = false;
    bool textureFromMemCache_ = false;
    unsigned int vertexBuffer_ = 0;
    unsigned glGeneration_ = 0;  // the GL context the vertex buffer belongs to
    MOXDataBuffer staging_;
    std::map<std::string, MOXMemFile*> files_;
    std::string key_;
    eng::RefPtr<eng::GLProgram> program_;
    int greyLocation_ = -1;
    float grey_[3] = {0, 0, 0};
    int lastDrawCalls_ = 0;
};
