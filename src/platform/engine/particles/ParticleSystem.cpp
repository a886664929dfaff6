/*
 * Simulates and draws short-lived flat sprites, one late frame at a time. A frame first moves and
 * expires the particles that exist and then lets the running round emit new ones, so a newborn
 * ends its first frame at age 0. Starting sets the round's clock below zero by the delay, and
 * emission goes on from there until a round ends without looping or the system is stopped or
 * disabled. Drawing leaves this state alone, apart from the anchor that it keeps in the particles.
 */
#include "platform/engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/base/FrameLoop.h"
#include "platform/base/Random.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {
namespace {

// The least length of a round and of a particle's life, so that neither the remainder over the
// round nor the division by the lifetime meets a zero.
constexpr float kShortestRound = 0.01f;

float Within(Vec2 range) {
    return range.x + (range.y - range.x) * static_cast<float>(Random::Unit());
}

size_t IndexBelow(size_t count) {
    return Random::Range(0, static_cast<int>(count));
}

Vec2 Heading(float degrees) {
    return {std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))};
}

/// Rises from 0 to 1 over `length`.
float Ramp(float position, float length) {
    // A length of 0 gives 1 without dividing, so a fade of 0 means no fade.
    return position < length ? position / length : 1;
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
    for (const Ref<ParticleSystem>& system : Systems(withChildren)) {
        if (!system->emitting) system->Begin();
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (const Ref<ParticleSystem>& system : Systems(withChildren)) system->emitting = false;
}

void ParticleSystem::Clear(bool withChildren) {
    for (const Ref<ParticleSystem>& system : Systems(withChildren)) system->particles.clear();
    // A stopped system finds no particles at its next frame, and so would not ask for this redraw
    // itself.
    Screen::RequestRedraw();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) Begin();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    emitting = false;
    particles.clear();
}

void ParticleSystem::OnLateFrame() {
    const float seconds = FrameTime::Delta();
    if (seconds <= 0) return;
    const bool hadParticles = !particles.empty();
    Age(seconds);
    if (emitting) RunEmission(seconds);
    // Also when the last particle has just expired, so that it disappears from the screen.
    if (hadParticles || !particles.empty()) Screen::RequestRedraw();
}

void ParticleSystem::DrawWith(Batcher& batcher, const Mat4& model, Color tint) {
    Paint paint{.material = SharedMaterial().Get(), .additive = additive};
    for (Particle& particle : particles) {
        const Sprite* sprite = particle.sprite < sprites.size() ? sprites[particle.sprite].Get() : nullptr;
        const float life = particle.age / particle.lifetime;
        paint.texture = sprite ? sprite->GetTexture().Get() : nullptr;
        paint.tint = particle.color * tint;
        // With a fadeOut of 0.3, a particle at 0.85 of its life has 0.15 left and shows half its
        // alpha.
        paint.tint.a *= Ramp(life, fadeIn) * Ramp(1 - life, fadeOut);

        if (!trail || !particle.anchor) particle.anchor = Vec3(model[3]);
        const Vec2 side = Heading(particle.rotation) * particle.size * std::lerp(1.0f, endScale, life);
        const float aspect = sprite ? sprite->Size().y / sprite->Size().x : 1;
        // The anchor takes the place of the model's translation, while the model's axes still turn
        // and scale the particle's offset. The second column is the first turned by 90 degrees and
        // stretched by the aspect: a size of 0.2 with a sprite twice as high as wide gives 0.2 by
        // 0.4.
        const Mat4 placed(model[0] * side.x + model[1] * side.y, (model[1] * side.x - model[0] * side.y) * aspect,
                          model[2],
                          model[0] * particle.position.x + model[1] * particle.position.y + Vec4(*particle.anchor, 1));
        batcher.DrawRect({-0.5f, -0.5f, 1, 1}, sprite ? sprite->Uv() : Rect{0, 0, 1, 1}, placed, paint);
    }
}

std::optional<Renderer::Bounds> ParticleSystem::LocalBounds() const {
    if (particles.empty()) return std::nullopt;
    Vec2 least = particles.front().position;
    Vec2 greatest = least;
    for (const Particle& particle : particles) {
        least = glm::min(least, particle.position - particle.size / 2);
        greatest = glm::max(greatest, particle.position + particle.size / 2);
    }
    return Bounds{{least, 0}, {greatest, 0}};
}

std::vector<Ref<ParticleSystem>> ParticleSystem::Systems(bool withChildren) {
    if (withChildren) return Host().GetComponentsInChildren<ParticleSystem>(true);
    return {this};
}

void ParticleSystem::Begin() {
    emitting = true;
    burstDue = true;
    roundTime = -delay;
    owedParticles = 0;
}

void ParticleSystem::Age(float seconds) {
    // Exponential, so that two steps of 0.1 seconds slow a particle by the same factor as one of
    // 0.2.
    const float slowing = std::exp(-drag * seconds);
    for (Particle& particle : particles) {
        particle.age += seconds;
        particle.velocity = (particle.velocity + gravity * seconds) * slowing;
        particle.position += particle.velocity * seconds;
        particle.rotation += particle.spin * seconds;
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::RunEmission(float seconds) {
    const float round = std::max(duration, kShortestRound);
    const float from = std::max(roundTime, 0.0f);
    roundTime += seconds;
    if (roundTime < 0) return;
    if (std::exchange(burstDue, false)) Emit(burst);

    // At 10 a second, a frame of 0.25 seconds owes 2.5 particles: two are emitted and 0.5 is
    // carried over. A round that does not loop earns nothing past its end.
    owedParticles += rate * ((looping ? roundTime : std::min(roundTime, round)) - from);
    const float whole = std::floor(owedParticles);
    owedParticles -= whole;
    Emit(static_cast<int>(std::min(whole, static_cast<float>(maxParticles))));

    if (roundTime < round) return;
    // Keeps the overshoot, so that rounds do not drift: 1.2 in a round of 1 goes on from 0.2. The
    // next round's burst follows in the next frame.
    roundTime = std::fmod(roundTime, round);
    emitting = burstDue = looping;
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the maximum are dropped, not owed for later.
    for (; count > 0 && ParticleCount() < maxParticles; --count) {
        particles.push_back({
            .position = StartPosition(),
            .velocity = Heading(direction + spread * Within({-0.5f, 0.5f})) * Within(speed),
            .size = Within(startSize),
            .rotation = Within(startRotation),
            .spin = Within(spin),
            .age = 0,
            .lifetime = std::max(Within(lifetime), kShortestRound),
            .color = colors.empty() ? Color::White() : colors[IndexBelow(colors.size())],
            .sprite = IndexBelow(sprites.size()),
        });
    }
}

Vec2 ParticleSystem::StartPosition() const {
    Vec2 share{Within({-0.5f, 0.5f}), Within({-0.5f, 0.5f})};
    if (edgeOnly) {
        // Chooses the pair of edges by length: in a box of 3 by 1, three of four particles get
        // their y pinned. The sign drawn above decides between the two edges of the pair.
        float& pinned = Within({0, area.x + area.y}) < area.x ? share.y : share.x;
        pinned = std::copysign(0.5f, pinned);
    }
    return share * area;
}

}  // namespace Kiln
