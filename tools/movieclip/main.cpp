// gf-movieclip: the animation-file tool.
//   gf-movieclip dump FILE.ani|FILE.zip [--extract DIR]
//   gf-movieclip build FILE.json [TEXTURE.png] -o OUT [--version N] [--zip]
//   gf-movieclip render FILE.ani|FILE.zip --clip NAME [--texture PNG] [--frames N] [--size WxH] -o DIR
// "-" reads standard input (FILE, FILE.json, TEXTURE.png) or writes standard output (OUT).
#include <json/json.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AnimationDesc.h"
#include "AnimationJson.h"
#include "RenderClip.h"
#include "ToolCli.h"

namespace {

bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Tests for the signature of a zip's first local file header. An archive with no entries starts
// differently and isn't recognised.
bool looksLikeZip(const std::vector<uint8_t>& b) {
    return b.size() >= 4 && b[0] == 'P' && b[1] == 'K' && b[2] == 3 && b[3] == 4;
}

// "art/hero.json" gives "art"; a bare "hero.json" gives ".", the current folder.
std::string dirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// An embedded file's name as a name inside the extraction folder: no folders, no "..".
bool plainName(const std::string& name) {
    // A zero byte is refused too, since a path passed on as a C string would end there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Reports the message and returns the failure code, so a command can leave with one return
// statement.
int fail(const std::string& message) {
    gftool::report(message);
    return gftool::kFailed;
}

struct DumpArgs {
    std::string file, extract;
};

// Reads the input, unpacks a zip if it is one, parses the animation, extracts files if asked, and
// prints the JSON last. A failed extraction therefore prints no JSON.
int dump(const DumpArgs& args) {
    std::vector<uint8_t> ani, png, input;
    std::string error;
    bool zip = endsWith(args.file, ".zip");
    if (!gftool::readInput(args.file, &input, &error)) return fail(error);
    // Standard input has no name to judge by, so its first bytes decide.
    if (args.file == "-") zip = looksLikeZip(input);
    if (zip) {
        // The zip reader takes a path; standard input goes to a private file for it.
        std::unique_ptr<gftool::TemporaryFile> copy;
        std::string path = args.file;
        if (args.file == "-") {
            // The holder is declared outside this block so that the temporary file lives until
            // readZip has finished with its path.
            copy = std::make_unique<gftool::TemporaryFile>(input, ".zip");
            // An empty path is how a temporary file shows that it could not be made.
            if (copy->path().empty()) return fail(copy->error());
            path = copy->path();
        }
        if (!moxtool::readZip(path, &ani, &png, &error))
            return fail(args.file == "-" ? "standard input: " + error : error);
    } else {
        ani = std::move(input);
    }
    const std::string name = args.file == "-" ? "standard input" : args.file;
    moxtool::Animation a;
    if (!moxtool::readAnimation(ani, name, &a, &error)) return fail(error);
    if (zip) {
        // The zip's own picture goes into the texture fields, replacing what the animation had
        // there, so extraction and JSON output treat both kinds of input alike.
        a.hasTexture = true;
        a.textureName = "texture.png";
        a.texture = png;
    } else if (a.hasTexture && !moxtool::decodesAsImage(a.texture, a.textureName)) {
        // The game loads such a file and draws its clips without a texture.
        gftool::report(name + ": warning: the embedded texture " + a.textureName +
                       " cannot be decoded; the game draws the clips without it");
    }
    if (!args.extract.empty()) {
        // Holds pointers, not copies, to the local texture and to the elements of a.files; neither
        // changes during the loop.
        std::vector<const moxtool::File*> files;
        moxtool::File texture{a.textureName, a.texture};
        if (a.hasTexture) files.push_back(&texture);
        for (const auto& f : a.files) files.push_back(&f);
        for (const moxtool::File* f : files) {
            // Names come from the input, so each is checked before it is joined to the folder. The
            // check runs file by file: those ahead of a refused name have already been written.
            if (!plainName(f->name))
                return fail("embedded file name " + moxtool::jsonQuoted(f->name) +
                            " is not a plain file name; nothing more is extracted");
            if (!gftool::writeOutput(args.extract + "/" + f->name, f->bytes, &error)) return fail(error);
        }
    }
    const std::string text = moxtool::toJsonText(a, zip ? "zip" : nullptr);
    if (!gftool::writeOutput("-", text, &error)) return fail(error);
    return gftool::kOk;
}

struct BuildArgs {
    std::string json, png, out;
    // -1 keeps the version given in the document.
    int version = -1;
    bool zip = false;
};

// Turns the JSON into an Animation, applies the command line's version and picture, serialises it
// and, for --zip, wraps the result. Output is written once, at the end, so an earlier failure
// leaves the target alone.
int build(const BuildArgs& args) {
    std::vector<uint8_t> text;
    std::string error;
    if (!gftool::readInput(args.json, &text, &error)) return fail(error);
    Json::Value doc;
    // newCharReader hands over a raw pointer that the caller has to delete.
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    const char* begin = reinterpret_cast<const char*>(text.data());
    if (!reader->parse(begin, begin + text.size(), &doc, &error)) return fail(args.json + ": " + error);
    moxtool::Animation a;
    // Standard input has no folder of its own, so the current one stands in for it.
    if (!moxtool::fromJson(doc, args.json == "-" ? "." : dirOf(args.json), &a, &error))
        return fail(args.json + ": " + error);
    if (args.version >= 0) a.version = args.version;
    // writeAnimation refuses version 0 at another frame rate, so asking for version 0 here also
    // sets the rate. A document that itself says version 0 gets no such change.
    if (args.version == 0) a.frameRate = 24;
    std::vector<uint8_t> pngBytes;
    if (!args.png.empty() && !gftool::readInput(args.png, &pngBytes, &error)) return fail(error);
    // A zip carries the atlas as its own entry; a file of version 2 or more embeds it.
    if (!args.zip && a.version >= 2 && !pngBytes.empty()) {
        a.hasTexture = true;
        a.texture = pngBytes;
        // A texture object in the document keeps its name and only the bytes are replaced.
        // Otherwise the name is the last part of the picture's path: "art/hero.png" gives
        // "hero.png".
        if (!doc["texture"].isObject()) {
            const size_t slash = args.png.rfind('/');
            a.textureName = args.png == "-"              ? "texture.png"
                            : slash == std::string::npos ? args.png
                                                         : args.png.substr(slash + 1);
        }
    }
    std::vector<uint8_t> bytes;
    if (!moxtool::writeAnimation(a, &bytes, &error)) return fail(args.json + ": " + error);
    if (args.zip) {
        std::vector<uint8_t> container;
        // Without a picture pngBytes is empty, and the container holds just the animation.
        if (!moxtool::zipBytes(bytes, pngBytes, &container, &error)) return fail(error);
        bytes.swap(container);
    }
    if (!gftool::writeOutput(args.out, bytes, &error)) return fail(error);
    return gftool::kOk;
}

// "WxH" with two whole decimal numbers.
std::string parseSize(const std::string& text, int* width, int* height) {
    // Splits at the first x and returns an empty string on success, else the message. "640x480"
    // gives 640 and 480, while "1x2x3" fails because "2x3" isn't a whole number. After a failure
    // the width may already have been changed.
    const size_t x = text.find('x');
    const auto whole = [](const std::string& t, int* v) {
        // from_chars stops at the first character it can't use, so the end pointer has to reach
        // the end of the text; overflow shows in ec. The test for a minus sign also refuses "-0".
        // Zero passes here and is refused by renderClip.
        const auto r = std::from_chars(t.data(), t.data() + t.size(), *v);
        return !t.empty() && t[0] != '-' && r.ec == std::errc() && r.ptr == t.data() + t.size();
    };
    if (x == std::string::npos || !whole(text.substr(0, x), width) || !whole(text.substr(x + 1), height))
        return "--size wants WxH (two whole numbers), not '" + text + "'";
    return "";
}

// Takes the options by value, since "-" is replaced below by the path of a temporary file.
int render(moxtool::RenderOptions opt, const std::string& size) {
    if (!size.empty()) {
        if (const std::string problem = parseSize(size, &opt.width, &opt.height); !problem.empty()) {
            gftool::report(problem);
            // A malformed size is a mistake in the command line, so it returns the usage code, not
            // the failure code.
            return gftool::kUsage;
        }
    }
    // The loader takes paths; standard input goes to a private file, named by what it holds.
    std::unique_ptr<gftool::TemporaryFile> input, texture;
    std::string error;
    if (opt.file == "-") {
        std::vector<uint8_t> bytes;
        if (!gftool::readInput("-", &bytes, &error)) return fail(error);
        // The ending matters: renderClip picks its loader by it. The file's holder belongs to the
        // whole function, so it outlasts the rendering.
        input = std::make_unique<gftool::TemporaryFile>(bytes, looksLikeZip(bytes) ? ".zip" : ".ani");
        if (input->path().empty()) return fail(input->error());
        opt.file = input->path();
    }
    if (opt.texture == "-") {
        std::vector<uint8_t> bytes;
        if (!gftool::readInput("-", &bytes, &error)) return fail(error);
        texture = std::make_unique<gftool::TemporaryFile>(bytes, ".png");
        if (texture->path().empty()) return fail(texture->error());
        opt.texture = texture->path();
    }
    if (!moxtool::renderClip(opt, &error)) return fail(error);
    return gftool::kOk;
}

// Options are bound to local variables that the parser fills in, so those have to stay in place
// until parsing is done. The chosen command runs after that.
int run(int argc, char** argv) {
    CLI::App app("The animation-file tool: dump, build and render movie-clip animation files.",
                 "gf-movieclip");
    gftool::setUp(app);
    // Exactly one command has to be given, which is why the last line can go to render without a
    // test.
    app.require_subcommand(1);

    DumpArgs d;
    CLI::App* dumpCommand = app.add_subcommand(
        "dump", "print the file as JSON, as the game reads it (a zip that the game refuses is refused)");
    dumpCommand->add_option("FILE", d.file, "an animation file (.ani) or a zip container (.zip)")->required();
    dumpCommand->add_option("--extract", d.extract, "write the texture and the embedded files into DIR")
        ->type_name("DIR");

    BuildArgs b;
    CLI::App* buildCommand = app.add_subcommand("build", "write an animation file or a zip container");
    buildCommand->add_option("FILE", b.json, "the JSON form (as dump prints it)")->required();
    buildCommand->add_option("TEXTURE", b.png, "the atlas picture (PNG)");
    buildCommand->add_option("-o", b.out, "the file to write")->required()->type_name("OUT");
    // The range matches the 16-bit field and keeps a user from passing the -1 that means "not
    // given". 24 gets through here but is refused by writeAnimation.
    buildCommand
        ->add_option("--version", b.version, "the file version to write (default: the document's), 0..65535")
        ->type_name("N")
        ->check(gftool::decimal())
        ->check(CLI::Range(0, 65535));
    buildCommand->add_flag("--zip", b.zip, "write a zip of animation.ani and texture.png");

    moxtool::RenderOptions r;
    std::string size;
    CLI::App* renderCommand =
        app.add_subcommand("render", "draw a clip headless into DIR/frame_0000.png ...");
    renderCommand->add_option("FILE", r.file, "an animation file (.ani) or a zip container (.zip)")
        ->required();
    renderCommand->add_option("--clip", r.clip, "the clip to draw")->required()->type_name("NAME");
    renderCommand->add_option("--texture", r.texture, "the atlas for an animation file that carries none")
        ->type_name("PNG");
    // Without the option, frames stays -1 and renderClip draws the whole clip once.
    renderCommand->add_option("--frames", r.frames, "how many frames to draw (default: the clip's)")
        ->type_name("N")
        ->check(gftool::decimal())
        ->check(CLI::Range(1, 100000));
    // Kept as text and split later by parseSize; left empty, the default size holds.
    renderCommand->add_option("--size", size, "the picture size, 1x1 to 8192x8192 (default 256x256)")
        ->type_name("WxH");
    renderCommand->add_option("-o", r.outDir, "the folder for the frames")->required()->type_name("DIR");

    // A code of zero or more ends the program here; a negative one means a command is to be run.
    if (int code = gftool::parse(app, argc, argv); code >= 0) return code;
    if (*dumpCommand) return dump(d);
    if (*buildCommand) return build(b);
    return render(r, size);
}

}  // namespace

int main(int argc, char** argv) {
    // run has returned by the time finish is called, so its locals, temporary files among them,
    // are already gone.
    return gftool::finish(run(argc, argv));
}
