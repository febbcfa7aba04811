/*
 * Reads a particle description, emits particles at a steady rate, moves them each frame and writes
 * one textured quad per particle. configure() turns plist keys into base values and variances;
 * emit() rolls them into one Particle with its per-second changes, so update() needs only
 * additions and a little geometry. update() emits first, then ages and compacts particles_, and
 * draw() reads what is left. The mode decides what m0 to m3 mean and the position type decides
 * what startX and startY mean, so emit(), update() and draw() must agree on both.
 */
#include "engine/scene/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/core.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Plist.h"

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Collects six bits per character and emits a byte whenever eight are ready: "TWFu" gives 24 bits
// and the three bytes of "Man". Leftover bits at the end are dropped.
std::vector<unsigned char> base64Decode(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        size_t v = alphabet.find(c);
        if (c == '=') break;
        if (v == std::string::npos) continue;  // whitespace and line breaks
        // Old bits fall off the top of the unsigned buffer harmlessly, since at most 12 bits are
        // pending here.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// gzip or zlib data inflated; the data itself when it is neither. Empty on corrupt data.
std::vector<unsigned char> inflateMaybe(const std::vector<unsigned char>& in) {
    bool gzip = in.size() > 2 && in[0] == 0x1f && in[1] == 0x8b;
    // A zlib header has 8 (deflate) in its low four bits and is a multiple of 31 as a big-endian
    // pair: 0x78 0x9c is 30876 = 31 * 996. A PNG starts with 0x89 and so passes through untouched.
    bool zlib = in.size() > 2 && (in[0] & 0x0f) == 8 && ((in[0] << 8) | in[1]) % 31 == 0;
    if (!gzip && !zlib) return in;
    std::vector<unsigned char> out;
    z_stream zs{};
    // 15 is the largest window; adding 32 makes zlib detect a gzip or zlib header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return {};
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    unsigned char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        // Truncated input ends in Z_BUF_ERROR once no progress is possible, which leaves the loop
        // and gives an empty result.
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        if (out.size() > (64u << 20)) {  // no picture of a particle is this big
            // Any code but Z_STREAM_END makes the check after inflateEnd() discard the output,
            // even if the stream had just finished.
            rc = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return {};
    return out;
}

// Each call steps the seed, so systems created one after another get different random sequences,
// yet the same ones in every run with the same creation order.
unsigned nextSeed() {
    static unsigned seed = 12345;
    return seed += 7919;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createWith(new ParticleSystem(), [&](ParticleSystem* ps) { return ps->initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return createWith(new ParticleSystem(),
                      [&](ParticleSystem* ps) { return ps->initWithTotalParticles(count); });
}

// Accepts a count of zero, unlike configure(). Emission settings keep their member defaults,
// including a rate of 0, so nothing is emitted until a rate is set.
bool ParticleSystem::initWithTotalParticles(int count) {
    if (!Node::init() || count < 0) return false;
    total_ = count;
    // Room for the full count up front keeps emit() from reallocating while the system runs.
    particles_.reserve(static_cast<size_t>(count));
    program_ = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    rng_.seed(nextSeed());
    active_ = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdateWithPriority(1);
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(plistFile);
    if (full.empty()) {
        log("PARTICLE: %s: no such file", plistFile.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = files->getDataFromFile(full);
    PlistValue root;
    std::string error;
    if (!parsePlist(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root, error)) {
        log("PARTICLE: %s: %s", plistFile.c_str(), error.c_str());
        return false;
    }
    if (!root.isDict()) {
        log("PARTICLE: %s: not a dictionary", plistFile.c_str());
        return false;
    }
    // The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/",
    // and a bare "fire.plist" gives an empty directory.
    size_t slash = full.find_last_of('/');
    return configure(root, slash == std::string::npos ? std::string() : full.substr(0, slash + 1));
}

// A missing key reads as 0 unless a fallback is passed. Only a bad maxParticles or a failed base
// initialisation makes this fail; a missing texture is logged and tolerated.
bool ParticleSystem::configure(const PlistValue& d, const std::string& directory) {
    auto num = [&](const char* key, float fallback = 0) {
        const PlistValue* v = d.get(key);
        return v ? static_cast<float>(v->asNumber(fallback)) : fallback;
    };
    auto color = [&](const char* prefix) {
        std::string p = prefix;
        return Color4F(num((p + "Red").c_str()), num((p + "Green").c_str()), num((p + "Blue").c_str()),
                       num((p + "Alpha").c_str()));
    };
    const PlistValue* maxValue = d.get("maxParticles");
    // Out-of-range values fall back to 0 rather than being clamped, so 200000 is rejected below,
    // not cut to 100000.
    int maxParticles = maxValue ? maxValue->asInt(0, 100000, 0) : 0;
    if (maxParticles <= 0) {
        log("PARTICLE: maxParticles missing or out of range (1..100000)");
        return false;
    }
    if (!initWithTotalParticles(maxParticles)) return false;

    duration_ = num("duration", DURATION_INFINITY);
    // Only an emitterType of exactly 1 selects radius mode; a missing key or another number means
    // gravity.
    mode_ = num("emitterType") == 1 ? Mode::RADIUS : Mode::GRAVITY;
    angle_ = num("angle");
    angleVar_ = num("angleVariance");
    life_ = std::max(0.f, num("particleLifespan"));
    lifeVar_ = num("particleLifespanVariance");
    sourcePosition_ = Vec2(num("sourcePositionx"), num("sourcePositiony"));
    posVar_ = Vec2(num("sourcePositionVariancex"), num("sourcePositionVariancey"));
    startColor_ = color("startColor");
    startColorVar_ = color("startColorVariance");
    endColor_ = color("finishColor");
    endColorVar_ = color("finishColorVariance");
    startSize_ = num("startParticleSize");
    startSizeVar_ = num("startParticleSizeVariance");
    // Without a finish size the particle keeps its start size, because emit() recognises this
    // marker.
    endSize_ = num("finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    endSizeVar_ = num("finishParticleSizeVariance");
    startSpin_ = num("rotationStart");
    startSpinVar_ = num("rotationStartVariance");
    endSpin_ = num("rotationEnd");
    endSpinVar_ = num("rotationEndVariance");
    auto glEnum = [&](const char* key, GLenum fallback) {
        const PlistValue* v = d.get(key);
        return v ? static_cast<GLenum>(v->asInt(0, 0xFFFF, static_cast<int>(fallback))) : fallback;
    };
    blend_ =
        BlendFunc{glEnum("blendFuncSource", GL_ONE), glEnum("blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA)};
    gravity_ = Vec2(num("gravityx"), num("gravityy"));
    speed_ = num("speed");
    speedVar_ = num("speedVariance");
    radialAccel_ = num("radialAcceleration");
    radialAccelVar_ = num("radialAccelVariance");
    tangentialAccel_ = num("tangentialAcceleration");
    tangentialAccelVar_ = num("tangentialAccelVariance");
    // The plist's maximum radius is where particles start and its minimum is where they end, so
    // they normally spiral inwards.
    startRadius_ = num("maxRadius");
    startRadiusVar_ = num("maxRadiusVariance");
    endRadius_ = num("minRadius");
    endRadiusVar_ = num("minRadiusVariance");
    rotatePerSecond_ = num("rotatePerSecond");
    rotatePerSecondVar_ = num("rotatePerSecondVariance");
    const PlistValue* rate = d.get("emissionRate");
    // Without an explicit rate, the count is spread over one lifespan: 200 particles living 4 s
    // give 50 per second, which keeps the system about full. A zero lifespan gives rate 0, which
    // update() treats as no emission.
    emissionRate_ = rate ? static_cast<float>(rate->asNumber()) : (life_ > 0 ? maxParticles / life_ : 0);
    if (const PlistValue* type = d.get("positionType")) {
        int t = type->asInt(0, 2, 0);
        positionType_ = t == 1 ? PositionType::RELATIVE : t == 2 ? PositionType::GROUPED : PositionType::FREE;
    }

    // The texture: the named file beside the plist, else the embedded image.
    const PlistValue* nameValue = d.get("textureFileName");
    std::string name = nameValue ? nameValue->asString() : std::string();
    Texture2D* texture = nullptr;
    if (!name.empty()) {
        // Search order: beside the plist, then through the search paths, then a texture already
        // cached under the bare name.
        TextureCache* cache = TextureCache::getInstance();
        std::string beside = directory + name;
        if (FileUtils::getInstance()->isFileExist(beside))
            texture = cache->addImage(beside);
        else if (!FileUtils::getInstance()->fullPathForFilename(name).empty())
            texture = cache->addImage(name);
        if (!texture) texture = cache->getTextureForKey(name);
    }
    const PlistValue* data = d.get("textureImageData");
    if (!texture && data) {
        // Decoded only when the lookups above found nothing. The image is cached under the file
        // name when there is one, the same key that getTextureForKey() was asked for.
        std::vector<unsigned char> bytes = inflateMaybe(base64Decode(data->asString()));
        Image* image = Image::create();
        if (!bytes.empty() && image->initWithImageData(bytes.data(), bytes.size()))
            texture =
                TextureCache::getInstance()->addImage(image, name.empty() ? directory + "#particle" : name);
        else
            log("PARTICLE: embedded texture \"%s\" cannot be decoded", name.c_str());
    }
    if (!texture) log("PARTICLE: no texture (\"%s\"); particles are not drawn", name.c_str());
    setTexture(texture);
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    texture_ = texture;
}

// Negative counts become 0. Lowering the limit drops particles from the end of the list at once,
// which are the most recently emitted, since update() keeps emission order.
void ParticleSystem::setTotalParticles(int count) {
    total_ = std::max(0, count);
    if (static_cast<int>(particles_.size()) > total_) particles_.resize(static_cast<size_t>(total_));
}

// Unlike stopSystem(), this discards live particles immediately.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Only emission ends here; update() goes on ageing the live particles. Clearing the counter keeps
// unused emission time from carrying over.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Each varied value is its base plus variance times a random number from -1 to 1: a lifespan of 1
// with variance 0.5 falls between 0.5 and 1.5 s.
void ParticleSystem::emit() {
    Particle p{};
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * rand11());
    p.x = sourcePosition_.x + posVar_.x * rand11();
    p.y = sourcePosition_.y + posVar_.y * rand11();
    Vec2 start;
    // Remembers where the system is now, so draw() can leave the particle behind when the system
    // moves. GROUPED stores no position, as draw() does not read it in that case.
    if (positionType_ == PositionType::FREE) start = convertToWorldSpace(Vec2());
    if (positionType_ == PositionType::RELATIVE) start = getPosition();
    p.startX = start.x;
    p.startY = start.y;

    auto clamp01 = [](float v) { return std::clamp(v, 0.f, 1.f); };
    Color4F s{clamp01(startColor_.r + startColorVar_.r * rand11()),
              clamp01(startColor_.g + startColorVar_.g * rand11()),
              clamp01(startColor_.b + startColorVar_.b * rand11()),
              clamp01(startColor_.a + startColorVar_.a * rand11())};
    Color4F e{
        clamp01(endColor_.r + endColorVar_.r * rand11()), clamp01(endColor_.g + endColorVar_.g * rand11()),
        clamp01(endColor_.b + endColorVar_.b * rand11()), clamp01(endColor_.a + endColorVar_.a * rand11())};
    // Turns a total change into a change per second: alpha going from 1 to 0 over 2 s gives inv
    // 0.5 and da -0.5. A zero lifespan would divide by zero, so its changes are 0.
    float inv = p.timeToLive > 0 ? 1.f / p.timeToLive : 0.f;
    p.r = s.r, p.g = s.g, p.b = s.b, p.a = s.a;
    p.dr = (e.r - s.r) * inv, p.dg = (e.g - s.g) * inv, p.db = (e.b - s.b) * inv, p.da = (e.a - s.a) * inv;

    p.size = std::max(0.f, startSize_ + startSizeVar_ * rand11());
    // Exact float comparison works because the marker is assigned, not computed.
    if (endSize_ == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0;
    } else {
        float end = std::max(0.f, endSize_ + endSizeVar_ * rand11());
        p.deltaSize = (end - p.size) * inv;
    }
    float spinStart = startSpin_ + startSpinVar_ * rand11();
    float spinEnd = endSpin_ + endSpinVar_ * rand11();
    p.rotation = spinStart;
    p.deltaRotation = (spinEnd - spinStart) * inv;

    // One angle serves both modes: the direction of flight under gravity, the starting angle on
    // the circle in radius mode.
    float a = (angle_ + angleVar_ * rand11()) * kDegToRad;
    if (mode_ == Mode::GRAVITY) {
        float speed = speed_ + speedVar_ * rand11();
        p.m0 = std::cos(a) * speed;
        p.m1 = std::sin(a) * speed;
        p.m2 = radialAccel_ + radialAccelVar_ * rand11();
        p.m3 = tangentialAccel_ + tangentialAccelVar_ * rand11();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * rand11();
        float endRadius = endRadius_ + endRadiusVar_ * rand11();
        p.m0 = a;
        // Converted to radians because update() adds it straight to the angle in m0.
        p.m1 = (rotatePerSecond_ + rotatePerSecondVar_ * rand11()) * kDegToRad;
        p.m2 = startRadius;
        // A radius going from 100 to 0 over 2 s changes by -50 per second.
        p.m3 = (endRadius - startRadius) * inv;
    }
    particles_.push_back(p);
}

// New particles are aged by the same dt in the frame they appear, so one whose lifespan is no
// longer than dt is removed before it is drawn.
void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        float rate = 1.f / emissionRate_;
        // No time is added while the system is full, so a long wait for room does not end in a
        // burst.
        if (static_cast<int>(particles_.size()) < total_) emitCounter_ += dt;
        // Emits as many as the elapsed time covers and keeps the rest: at 20 per second the step
        // is 0.05 s, so 0.12 s emits two and leaves 0.02 s.
        while (static_cast<int>(particles_.size()) < total_ && emitCounter_ > rate) {
            emit();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration_ != DURATION_INFINITY && elapsed_ > duration_) stopSystem();
    }

    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        // Skipping the copy below is what removes a dead particle. Since alive never exceeds i,
        // survivors move forward without overwriting one not yet visited.
        if (p.timeToLive <= 0) continue;
        if (mode_ == Mode::GRAVITY) {
            // The radial direction is measured from the emitter's origin. A particle exactly there
            // has none, so it feels only gravity.
            float len = std::sqrt(p.x * p.x + p.y * p.y);
            float rx = 0, ry = 0;
            if (len > 0) rx = p.x / len, ry = p.y / len;
            // The tangent is the radial unit vector turned a quarter counter-clockwise: at (3,4)
            // the unit is (0.6,0.8), and an acceleration of 10 gives (-8,6). It must be taken
            // before rx and ry are scaled.
            float tx = -ry * p.m3, ty = rx * p.m3;
            rx *= p.m2, ry *= p.m2;
            p.m0 += (rx + tx + gravity_.x) * dt;
            p.m1 += (ry + ty + gravity_.y) * dt;
            p.x += p.m0 * dt;
            p.y += p.m1 * dt;
        } else {
            p.m0 += p.m1 * dt;
            p.m2 += p.m3 * dt;
            // The position is recomputed from angle and radius, which replaces the source position
            // that emit() stored.
            p.x = -std::cos(p.m0) * p.m2;
            p.y = -std::sin(p.m0) * p.m2;
        }
        p.r += p.dr * dt, p.g += p.dg * dt, p.b += p.db * dt, p.a += p.da * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent()) {
        unscheduleUpdate();
        // Must stay the last step: removal may release the last reference to this object.
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& world) {
    if (particles_.empty() || !texture_ || !program_) return;
    bool premultiplied = texture_->hasPremultipliedAlpha();
    BlendFunc blend = blend_;
    // Such a texture's colours already contain alpha, and multiplying by it again would darken
    // soft edges. Only the local copy changes, so getBlendFunc() still returns what was set.
    if (premultiplied && blend.src == GL_SRC_ALPHA) blend.src = GL_ONE;
    uint8_t opacity = getDisplayedOpacity();

    // FREE particles are placed in world space; the others in the system's space.
    AffineTransform t = positionType_ == PositionType::FREE ? AffineTransform::identity() : world;
    Vec2 here = positionType_ == PositionType::FREE ? convertToWorldSpace(Vec2()) : getPosition();
    // The space is requested for exactly particles_.size() quads, so the loop must fill one for
    // each particle and skip none.
    V2F_C4B_T2F_Quad* out =
        renderer->addQuads(texture_->getName(), program_.get(), blend, static_cast<int>(particles_.size()));
    for (const Particle& p : particles_) {
        float cx = p.x, cy = p.y;
        if (positionType_ == PositionType::FREE) {
            cx += p.startX;
            cy += p.startY;
        } else if (positionType_ == PositionType::RELATIVE) {
            // Cancels the system's own movement: emitted at x 100 with the system now at 130, the
            // shift is -30, and the world transform adds the 30 back.
            cx += p.startX - here.x;
            cy += p.startY - here.y;
        }
        // Adding 0.5 rounds to nearest, so 0.5 becomes 128. The clamp matters because update()
        // lets colours drift slightly out of range.
        auto unit = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        float a = std::clamp(p.a, 0.f, 1.f) * (opacity / 255.f);
        // Vertex colours must match the texture: when it is premultiplied, red 1 at alpha 0.5 is
        // sent as 0.5.
        float k = premultiplied ? a : 1.f;
        Color4B c(unit(p.r * k), unit(p.g * k), unit(p.b * k), unit(a));
        float h = p.size * 0.5f;
        float cr = 1, sr = 0;
        if (p.rotation != 0) {
            // Negated because positive rotation is clockwise here, while sine and cosine turn
            // counter-clockwise with y up.
            float r = -p.rotation * kDegToRad;
            cr = std::cos(r), sr = std::sin(r);
        }
        // Corners around the centre in the quad's order: (-h,-h), (h,-h), (h,h), (-h,h), turned
        // clockwise.
        const float cornerX[4] = {-h, h, h, -h}, cornerY[4] = {-h, -h, h, h};
        // v is 1 at the bottom corners because the image's top row is at v 0.
        const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
        // Walks the quad as four consecutive vertices starting at bl, so the quad's layout must
        // follow the corner order above.
        V2F_C4B_T2F* v = &out->bl;
        for (int i = 0; i < 4; ++i) {
            float lx = cx + cornerX[i] * cr - cornerY[i] * sr;
            float ly = cy + cornerX[i] * sr + cornerY[i] * cr;
            v[i].x = t.a * lx + t.c * ly + t.tx;
            v[i].y = t.b * lx + t.d * ly + t.ty;
            v[i].color = c;
            v[i].u = us[i];
            v[i].v = vs[i];
        }
        ++out;
    }
}

}  // namespace eng
