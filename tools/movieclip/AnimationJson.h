#pragma once
// The JSON form of an animation file and the way from the bytes of a file (or a zip container)
// to a description, through the same reader the game uses.
//
// {"version": 2, "frameRate": 24,
//  "events": [{"name": "hit", "data": "arm 3", "width": 10, "height": 10}],
//  "clips": [{"name": "walk", "frames": [
//      {"quads": [{"multiply": [255,255,255,255], "add": [0,0,0,0],
//                  "vertices": [{"x": 0, "y": 0, "z": 0, "u": 0, "v": 0}, ... four ...]}],
//       "events": [{"event": 0, "corners": [x0, y0, x1, y1, x2, y2, x3, y3]}]}]}],
//  "files": [{"name": "a.txt", "text": "..."} or {"name": ..., "base64": ...} or {"name": ..., "file":
//  "path"}], "texture": {"name": "texture.png", "size": 1234, "width": 64, "height": 64}}
//
// A vertex may carry its own "multiply" and "add" (version 0 keeps colours per vertex).
// JSON has no number for NaN and infinity: the dump writes the strings "NaN", "Infinity" and
// "-Infinity" for them, and building reads them back. Texts are strings with ill-formed UTF-8
// replaced by U+FFFD; embedded files that are not clean UTF-8 text are given as base64.

#include <json/json.h>

#include <string>
#include <vector>

#include "AnimationDesc.h"

namespace moxtool {

Json::Value toJson(const Animation& animation);
// The same document as text, in the order above with one vertex, colour or corner list a line.
// container, when not null, is added as "container" (the dump of a zip says "zip").
std::string toJsonText(const Animation& animation, const char* container = nullptr);
// baseDir resolves "file" entries. False with a reason on a malformed document.
bool fromJson(const Json::Value& doc, const std::string& baseDir, Animation* out, std::string* error);

// Reads an animation file's bytes with the game's reader. False with a reason when the game would
// reject it; what the reader skips (and logs) is missing from the description.
bool readAnimation(const std::vector<uint8_t>& bytes, const std::string& key, Animation* out,
                   std::string* error);

// Reads a zip container's "animation.ani" and "texture.png". False with a reason when the game
// would refuse the zip: no animation.ani, or no texture.png that decodes.
bool readZip(const std::string& path, std::vector<uint8_t>* ani, std::vector<uint8_t>* png,
             std::string* error);

// Whether the bytes decode as a picture, as the game decodes a texture (name: its format hint).
bool decodesAsImage(const std::vector<uint8_t>& bytes, const std::string& name = "texture.png");

// A JSON string literal of the bytes: ill-formed UTF-8 becomes U+FFFD (one per maximal ill-formed
// subsequence), control characters and NUL are escaped (\u0000), nothing is cut.
std::string jsonQuoted(const std::string& bytes);
bool validUtf8(const std::string& bytes);

// Width and height from a PNG's header; false when the bytes are no PNG.
bool pngSize(const std::vector<uint8_t>& png, int* width, int* height);

std::string base64Encode(const std::vector<uint8_t>& bytes);
bool base64Decode(const std::string& text, std::vector<uint8_t>* out);

}  // namespace moxtool
