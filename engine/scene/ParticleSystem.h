#pragma once
// A particle system drawn as textured quads, configured by a particle-designer plist
// ("maxParticles", "duration", "emitterType", "angle", "speed", "particleLifespan",
// "gravityx"/"gravityy", "radialAcceleration", "tangentialAcceleration", start and finish
// colours and sizes with their variances, "blendFuncSource"/"blendFuncDestination",
// "emissionRate", "sourcePositionVariancex"/"y", "maxRadius"/"minRadius"/"rotatePerSecond",
// "textureFileName", "textureImageData" = base64 of a gzipped image).
//
// Particles live in the world (FREE: they stay where they were emitted when the system moves),
// in the parent's space (RELATIVE) or in the system's own space (GROUPED). The system updates
// itself every frame while it is on the stage; one draw call per system.

#include <random>
#include <string>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

struct PlistValue;

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;

    // Null (logged) when the file is missing or malformed.
    static ParticleSystem* create(const std::string& plistFile);
    // An unconfigured system with room for that many particles.
    static ParticleSystem* createWithTotalParticles(int count);

    bool initWithFile(const std::string& plistFile);
    bool initWithTotalParticles(int count);

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& worldTransform) override;

    // Starts emitting again from zero; stopSystem() stops emitting (live particles finish).
    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return static_cast<int>(particles_.size()) >= total_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Removes the system from its parent once it stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    Mode getEmitterMode() const { return mode_; }
    void setEmitterMode(Mode mode) { mode_ = mode; }
    int getTotalParticles() const { return total_; }
    void setTotalParticles(int count);
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getLife() const { return life_; }
    void setLife(float seconds) { life_ = seconds; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    Vec2 getGravity() const { return gravity_; }
    void setGravity(Vec2 gravity) { gravity_ = gravity; }
    void setSpeed(float speed) { speed_ = speed; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    void setAngle(float degrees) { angle_ = degrees; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    void setPosVar(Vec2 variance) { posVar_ = variance; }
    void setStartColor(Color4F c) { startColor_ = c; }
    void setEndColor(Color4F c) { endColor_ = c; }
    void setStartSize(float s) { startSize_ = s; }
    void setEndSize(float s) { endSize_ = s; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // As given; drawn with GL_ONE in place of GL_SRC_ALPHA over premultiplied textures.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

private:
    // One live particle: 84 bytes.
    struct Particle {
        float x, y;            // offset from where it was emitted
        float startX, startY;  // the emitter's position at emission (world or parent space)
        float r, g, b, a;
        float dr, dg, db, da;  // per second
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        // Gravity mode: direction x/y, radial and tangential acceleration.
        // Radius mode: angle (radians), degrees per second, radius, radius change per second.
        float m0, m1, m2, m3;
    };

    ParticleSystem() = default;
    bool configure(const PlistValue& dict, const std::string& directory);
    void emit();
    float rand11() { return dist_(rng_); }

    std::vector<Particle> particles_;
    int total_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;

    Mode mode_ = Mode::GRAVITY;
    PositionType positionType_ = PositionType::FREE;
    float duration_ = DURATION_INFINITY;
    float emissionRate_ = 0;
    float life_ = 1, lifeVar_ = 0;
    float angle_ = 90, angleVar_ = 0;
    Vec2 sourcePosition_, posVar_;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSize_ = 16, startSizeVar_ = 0, endSize_ = START_SIZE_EQUAL_TO_END_SIZE, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    // Gravity mode
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    // Radius mode
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;

    RefPtr<Texture2D> texture_;
    RefPtr<GLProgram> program_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::minstd_rand rng_;
    std::uniform_real_distribution<float> dist_{-1.f, 1.f};
};

}  // namespace eng
