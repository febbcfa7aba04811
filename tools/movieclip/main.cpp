// gf-movieclip: the animation-file tool.
//   gf-movieclip dump FILE.ani|FILE.zip [--extract DIR]
//   gf-movieclip build FILE.json [TEXTURE.png] -o OUT [--version N] [--zip]
//   gf-movieclip render FILE.ani|FILE.zip --clip NAME [--texture PNG] [--frames N] [--size WxH] -o DIR
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AnimationDesc.h"
#include "AnimationJson.h"
#include "RenderClip.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage:\n"
                 "  gf-movieclip dump FILE.ani|FILE.zip [--extract DIR]\n"
                 "      print the file as JSON; --extract writes the texture and embedded files to DIR\n"
                 "  gf-movieclip build FILE.json [TEXTURE.png] -o OUT [--version N] [--zip]\n"
                 "      write an animation file (version N, default the document's) or a zip container\n"
                 "  gf-movieclip render FILE.ani|FILE.zip --clip NAME [--texture PNG] [--frames N]\n"
                 "                     [--size WxH] -o DIR\n"
                 "      draw a clip headless into DIR/frame_0000.png ...\n");
    return 2;
}

bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::string dirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

int dump(const std::vector<std::string>& args) {
    std::string path, extract;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--extract" && i + 1 < args.size())
            extract = args[++i];
        else if (path.empty())
            path = args[i];
        else
            return usage();
    }
    if (path.empty()) return usage();
    std::vector<uint8_t> ani, png;
    std::string error;
    const bool zip = endsWith(path, ".zip");
    if (zip) {
        if (!moxtool::readZip(path, &ani, &png, &error)) {
            std::fprintf(stderr, "gf-movieclip: %s\n", error.c_str());
            return 1;
        }
    } else if (!moxtool::readFile(path, &ani)) {
        std::fprintf(stderr, "gf-movieclip: cannot read %s\n", path.c_str());
        return 1;
    }
    moxtool::Animation a;
    if (!moxtool::readAnimation(ani, path, &a, &error)) {
        std::fprintf(stderr, "gf-movieclip: %s\n", error.c_str());
        return 1;
    }
    if (zip && !png.empty()) {
        a.hasTexture = true;
        a.textureName = "texture.png";
        a.texture = png;
    }
    if (!extract.empty()) {
        bool ok = true;
        if (a.hasTexture) ok &= moxtool::writeFile(extract + "/" + a.textureName, a.texture);
        for (const auto& f : a.files) ok &= moxtool::writeFile(extract + "/" + f.name, f.bytes);
        if (!ok) {
            std::fprintf(stderr, "gf-movieclip: cannot write into %s\n", extract.c_str());
            return 1;
        }
    }
    std::fputs(moxtool::toJsonText(a, zip ? "zip" : nullptr).c_str(), stdout);
    return 0;
}

int build(const std::vector<std::string>& args) {
    std::string json, png, out;
    int version = -1;
    bool zip = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == "--version" && i + 1 < args.size())
            version = std::atoi(args[++i].c_str());
        else if (args[i] == "--zip")
            zip = true;
        else if (json.empty())
            json = args[i];
        else if (png.empty())
            png = args[i];
        else
            return usage();
    }
    if (json.empty() || out.empty()) return usage();
    std::ifstream in(json);
    Json::Value doc;
    Json::CharReaderBuilder rb;
    std::string errs;
    if (!in || !Json::parseFromStream(rb, in, &doc, &errs)) {
        std::fprintf(stderr, "gf-movieclip: %s: %s\n", json.c_str(), in ? errs.c_str() : "cannot read");
        return 1;
    }
    moxtool::Animation a;
    std::string error;
    if (!moxtool::fromJson(doc, dirOf(json), &a, &error)) {
        std::fprintf(stderr, "gf-movieclip: %s: %s\n", json.c_str(), error.c_str());
        return 1;
    }
    if (version >= 0) a.version = version;
    if (version == 0) a.frameRate = 24;
    std::vector<uint8_t> pngBytes;
    if (!png.empty() && !moxtool::readFile(png, &pngBytes)) {
        std::fprintf(stderr, "gf-movieclip: cannot read %s\n", png.c_str());
        return 1;
    }
    // A zip carries the atlas as its own entry; a file of version 2 or more embeds it.
    if (!zip && a.version >= 2 && !pngBytes.empty()) {
        a.hasTexture = true;
        a.texture = pngBytes;
        if (!doc["texture"].isObject()) {
            const size_t slash = png.rfind('/');
            a.textureName = slash == std::string::npos ? png : png.substr(slash + 1);
        }
    }
    std::vector<uint8_t> bytes;
    if (!moxtool::writeAnimation(a, &bytes, &error)) {
        std::fprintf(stderr, "gf-movieclip: %s: %s\n", json.c_str(), error.c_str());
        return 1;
    }
    const bool ok = zip ? moxtool::writeZip(out, bytes, pngBytes, &error) : moxtool::writeFile(out, bytes);
    if (!ok) {
        std::fprintf(stderr, "gf-movieclip: %s\n",
                     error.empty() ? ("cannot write " + out).c_str() : error.c_str());
        return 1;
    }
    return 0;
}

int render(const std::vector<std::string>& args) {
    moxtool::RenderOptions opt;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool more = i + 1 < args.size();
        if (args[i] == "--clip" && more)
            opt.clip = args[++i];
        else if (args[i] == "--texture" && more)
            opt.texture = args[++i];
        else if (args[i] == "--frames" && more)
            opt.frames = std::atoi(args[++i].c_str());
        else if (args[i] == "--size" && more) {
            if (std::sscanf(args[++i].c_str(), "%dx%d", &opt.width, &opt.height) != 2) return usage();
        } else if (args[i] == "-o" && more)
            opt.outDir = args[++i];
        else if (opt.file.empty())
            opt.file = args[i];
        else
            return usage();
    }
    if (opt.file.empty() || opt.clip.empty() || opt.outDir.empty()) return usage();
    std::string error;
    if (!moxtool::renderClip(opt, &error)) {
        std::fprintf(stderr, "gf-movieclip: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (cmd == "dump") return dump(args);
    if (cmd == "build") return build(args);
    if (cmd == "render") return render(args);
    return usage();
}
