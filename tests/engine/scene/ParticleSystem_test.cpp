/*
 * Loads particle effects from generated plist files and checks emission, motion, lifetime and
 * texture lookup, partly through particle counts and partly through rendered pixels. writeEffect
 * builds a complete plist around the keys each test supplies, and embedded supplies a texture as
 * gzip data in base64, packed by gzipBase64. The tests then attach the system to the scene,
 * advance time and, where pixels matter, call renderFrame before sampling them. Speeds, angles and
 * lifespans have no variance, so the counts and positions can be worked out in advance.
 */
#include <zlib.h>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"
#include "support/GLTest.h"

namespace {

std::string gzipBase64(const std::vector<unsigned char>& data) {
    z_stream zs{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer covers the worst case, so the single deflate call with Z_FINISH can complete the
    // stream.
    std::vector<unsigned char> out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // Drops the unused tail of the buffer, which would otherwise be encoded as data.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    // Turns three bytes into four characters of six bits each. Absent bytes at the end count as
    // zero and their characters become '=': a final group of one byte ends in "==", one of two
    // bytes in "=".
    for (size_t i = 0; i < out.size(); i += 3) {
        unsigned v =
            out[i] << 16 | (i + 1 < out.size() ? out[i + 1] << 8 : 0) | (i + 2 < out.size() ? out[i + 2] : 0);
        s += abc[v >> 18 & 63];
        s += abc[v >> 12 & 63];
        s += i + 1 < out.size() ? abc[v >> 6 & 63] : '=';
        s += i + 2 < out.size() ? abc[v & 63] : '=';
        // Breaks the line after 57 input bytes, that is 19 groups or 76 characters; the last group
        // of each line starts at offset 54. The reader of the plist therefore has to cope with
        // line breaks inside the data.
        if (i % 57 == 54) s += '\n';
    }
    return s;
}

class ParticleSystemTest : public gftest::GLTest {
protected:
    // A designer plist: 50 particles living 1 s, no emission rate (so 50 per second), white,
    // shot straight up at 100 points a second, additive blending.
    std::string writeEffect(const std::string& name, const std::string& textureKeys, const char* extra = "") {
        // The extra keys go after the defaults, so a test overrides a value by repeating its key.
        // This relies on the later of two equal keys winning, as with a second "speed" or
        // "duration".
        std::string plist = std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>50</integer>
<key>duration</key><real>-1</real>
<key>emitterType</key><integer>0</integer>
<key>angle</key><real>90</real><key>angleVariance</key><real>0</real>
<key>speed</key><real>100</real><key>speedVariance</key><real>0</real>
<key>particleLifespan</key><real>1</real><key>particleLifespanVariance</key><real>0</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>0</real>
<key>radialAcceleration</key><real>0</real><key>tangentialAcceleration</key><real>0</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>
<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>8</real>
<key>sourcePositionVariancex</key><real>0</real><key>sourcePositionVariancey</key><real>0</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
)") + extra + textureKeys + "</dict></plist>\n";
        return writeText(name, plist);
    }
    // Returns the keys for a texture that exists only inside the plist. The PNG is deleted once
    // read and the file name given is one never written, so the picture can come only from the
    // embedded data.
    std::string embedded() {
        std::string png = writePng("dot.png", 8, 8, {255, 255, 255, 255});
        std::vector<unsigned char> bytes = eng::FileUtils::getInstance()->getDataFromFile(png);
        std::remove(writableDir().file(png).c_str());
        return "<key>textureFileName</key><string>gone.png</string><key>textureImageData</key><string>" +
               gzipBase64(bytes) + "</string>\n";
    }
};

TEST_F(ParticleSystemTest, EmbeddedTextureEmissionAndMotionFollowThePlist) {
    auto* ps = eng::ParticleSystem::create(writeEffect("fx.plist", embedded()));
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 50);
    EXPECT_EQ(ps->getBlendFunc(), eng::BlendFunc::ADDITIVE);
    ps->setPosition(360, 100);
    scene()->addChild(ps);
    advanceSeconds(0.5);
    // 50 particles a second for half a second make 25; the margin of 2 allows for births and
    // deaths that fall near a frame boundary.
    EXPECT_NEAR(ps->getParticleCount(), 25, 2);
    advanceSeconds(1.0);
    EXPECT_NEAR(ps->getParticleCount(), 50, 2);  // a full second's worth; older ones died
    renderFrame();
    EXPECT_EQ(eng::Renderer::getInstance()->getDrawCalls(), 1u);
    // The oldest particles are close to 100 points above the emitter.
    EXPECT_GT(pixel(360, 190).r, 200);
    // With no variance in angle or source position, the particles form a narrow column, and 60
    // points to the side stays black.
    EXPECT_EQ(pixel(300, 190).r, 0);
}

TEST_F(ParticleSystemTest, FreeParticlesStayInTheWorldWhenTheSystemMoves) {
    // Zero speed keeps the particles piled up at the place of emission, so one pixel there tells
    // whether they moved.
    auto* ps =
        eng::ParticleSystem::create(writeEffect("fx.plist", embedded(), "<key>speed</key><real>0</real>"));
    ASSERT_NE(ps, nullptr);
    ps->setPosition(100, 600);
    scene()->addChild(ps);
    advanceSeconds(0.3);
    // Ends emission before the move; otherwise new particles would light up the second position
    // too. Those already born are at most 0.3 s old and live for 1 s.
    ps->stopSystem();
    ps->setPosition(600, 600);
    renderFrame();
    EXPECT_GT(pixel(100, 600).r, 200);
    EXPECT_EQ(pixel(600, 600).r, 0);

    // The same live particles are now drawn relative to the system, so they appear at its new
    // position.
    ps->setPositionType(eng::ParticleSystem::PositionType::GROUPED);
    renderFrame();
    EXPECT_EQ(pixel(100, 600).r, 0);
    EXPECT_GT(pixel(600, 600).r, 200);
}

TEST_F(ParticleSystemTest, FiniteSystemStopsAndRemovesItselfWhenAsked) {
    // Emission lasts 0.2 s at 100 a second, about 20 particles. At 0.5 s the system is inactive
    // but they are still alive; the last die at about 1.2 s, so by 1.5 s the system has left the
    // scene.
    auto* ps = eng::ParticleSystem::create(
        writeEffect("fx.plist", embedded(),
                    "<key>duration</key><real>0.2</real><key>emissionRate</key><real>100</real>"));
    ASSERT_NE(ps, nullptr);
    // A rate given in the plist takes precedence over the derived 50 / 1 s.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 100);
    ps->setAutoRemoveOnFinish(true);
    scene()->addChild(ps);
    advanceSeconds(0.5);
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0);
    advanceSeconds(1.0);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, NamedTextureBesideThePlistIsUsed) {
    writePng("spark.png", 4, 4, {255, 255, 255, 255});
    auto* ps = eng::ParticleSystem::create(
        writeEffect("fx.plist", "<key>textureFileName</key><string>spark.png</string>"));
    ASSERT_NE(ps, nullptr);
    // The cache key is the bare name as written in the plist.
    EXPECT_EQ(ps->getTexture(), eng::TextureCache::getInstance()->getTextureForKey("spark.png"));
}

TEST_F(ParticleSystemTest, BadFilesAreRefusedOrDrawNothing) {
    EXPECT_EQ(eng::ParticleSystem::create("missing.plist"), nullptr);
    // A system with room for no particles is refused outright.
    writeText("bad.plist", "<plist><dict><key>maxParticles</key><integer>0</integer></dict></plist>");
    EXPECT_EQ(eng::ParticleSystem::create("bad.plist"), nullptr);
    // Undecodable picture data does not refuse the effect: the system is created without a texture
    // and the failure is logged. Updating and drawing it afterwards must still run through.
    auto* ps = eng::ParticleSystem::create(
        writeEffect("corrupt.plist",
                    "<key>textureFileName</key><string>x.png</string><key>textureImageData</"
                    "key><string>H4sIAAAA</string>"));
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTexture(), nullptr);
    EXPECT_TRUE(logContains("cannot be decoded"));
    scene()->addChild(ps);
    advanceSeconds(0.2);
    renderFrame();
}

}  // namespace
