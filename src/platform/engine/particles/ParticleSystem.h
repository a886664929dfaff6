#pragma once

#include <optional>
#include <vector>

#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Sprite.h"

namespace Kiln {

/// Emits flat particles in its local XY plane, on game time. Layouts set the public members; each `Vec2` that is not
/// called a vector is a range, from which every particle draws its own value.
class ParticleSystem : public Renderer {
public:
    /// Starts from the beginning, unless it is emitting already. `withChildren` includes the systems below it.
    /// On an inactive object it starts when that is activated.
    void Play(bool withChildren = true);
    /// Ends emission; the particles live out their time.
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool IsEmitting() const { return emitting; }
    bool IsPlaying() const { return emitting || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    void DrawWith(Batcher& batcher, const Mat4& model, Color tint) override;
    std::optional<Bounds> LocalBounds() const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

    /// Each particle takes one at random. With none: the material's main texture, or else plain squares.
    std::vector<Ref<Sprite>> sprites;
    std::vector<Color> colors;  ///< Likewise; white when empty.
    bool additive = false;

    bool playOnEnable = true;
    bool looping = true;
    float delay = 0;
    float duration = 1;  ///< Of one round, in seconds.
    float rate = 10;     ///< Particles a second.
    int burst = 0;       ///< Particles at the start of each round.
    int maxParticles = 500;

    Vec2 area{0};           ///< Vector: the box around the origin in which particles start.
    bool edgeOnly = false;  ///< They start on the box's outline.
    float direction = 90;   ///< Degrees anticlockwise from +X.
    float spread = 360;     ///< The whole angle around that direction.
    Vec2 lifetime{1};
    Vec2 speed{1};
    Vec2 startSize{0.2f};  ///< Width; the height follows the sprite.
    Vec2 startRotation{0};
    Vec2 spin{0};        ///< Degrees a second.
    Vec2 gravity{0};     ///< Vector.
    float drag = 0;      ///< Speed falls by the factor e in 1 / drag seconds.
    float endScale = 1;  ///< On the size, reached at the end of life.
    float fadeIn = 0;    ///< Fractions of the lifetime.
    float fadeOut = 0.3f;
    bool trail = false;  ///< Particles stay behind when the emitter moves.

private:
    struct Particle {
        Vec2 position, velocity;
        float size, rotation, spin, age, lifetime;
        Color color;
        size_t sprite;
        std::optional<Vec3> anchor;  ///< For a trail: where the emitter stood when the particle was first drawn.
    };

    std::vector<Ref<ParticleSystem>> Systems(bool withChildren);
    void Begin();
    void Age(float seconds);
    void RunEmission(float seconds);
    void Emit(int count);
    Vec2 StartPosition() const;

    std::vector<Particle> particles;
    bool emitting = false;
    bool burstDue = false;
    float roundTime = 0;
    float owedParticles = 0;

    KILN_FIELDS(ParticleSystem, Renderer, sprites, colors, additive, playOnEnable, looping, delay, duration, rate,
                burst, maxParticles, area, edgeOnly, direction, spread, lifetime, speed, startSize, startRotation, spin,
                gravity, drag, endScale, fadeIn, fadeOut, trail)
};

}  // namespace Kiln
