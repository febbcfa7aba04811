#pragma once
// A plain description of an animation file, as the animation-file tool writes and dumps it.
// Writing it (writeAnimation) gives the bytes of a file of version 0, 1 or 2 and more; the
// JSON form (AnimationJson.h) is what the people who make animations read and edit.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace moxtool {

struct Vertex {
    float x = 0, y = 0, z = 0;
    std::array<uint8_t, 4> multiply{255, 255, 255, 255};
    std::array<uint8_t, 4> add{0, 0, 0, 0};
    float u = 0, v = 0;
};

// Vertices 0 and 3 are opposite corners; drawn as (0, 1, 2) and (3, 2, 1).
struct Quad {
    std::array<Vertex, 4> v;
};

struct Event {
    std::string name;  // with the "EVENT_CONTINUE:" prefix for continuing events
    std::string data;
    int width = -1;
    int height = -1;
};

struct FrameEvent {
    int frame = 0;
    int event = 0;
    std::array<float, 8> corners{};
};

struct Clip {
    std::string name;
    std::vector<FrameEvent> entries;
    std::vector<std::vector<Quad>> frames;
    // When set, written instead of the starts the frames give (to make inconsistent files).
    std::vector<int> itemStartsOverride;
};

struct File {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct Animation {
    int version = 2;
    int frameRate = 24;
    std::vector<Event> events;
    std::vector<Clip> clips;
    std::vector<File> files;
    bool hasTexture = false;
    std::string textureName = "texture.png";
    std::vector<uint8_t> texture;
};

// The bytes of the animation file; false with a reason when the description cannot be written
// (version 0 at a rate other than 24, version 24, a field beyond 16 bits).
bool writeAnimation(const Animation& animation, std::vector<uint8_t>* out, std::string* error);

// An axis-aligned quad with its texture region, vertex 0 at the top left, y growing upwards:
// vertex 0 (x, y + h), 1 (x, y), 2 (x + w, y + h), 3 (x + w, y); texture v grows downwards.
Quad makeQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1);

// The bytes of a zip container holding "animation.ani" and, when png is not empty, "texture.png".
bool zipBytes(const std::vector<uint8_t>& ani, const std::vector<uint8_t>& png, std::vector<uint8_t>* out,
              std::string* error);
// That container written to a file, atomically (a failure leaves the old file whole).
bool writeZip(const std::string& path, const std::vector<uint8_t>& ani, const std::vector<uint8_t>& png,
              std::string* error);

// The whole contents of a file; false when it cannot be read.
bool readFile(const std::string& path, std::vector<uint8_t>* out);
// Replaces a file's content atomically; false (the old file whole) when it cannot be written.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace moxtool
