#pragma once

#include "demos/Namespaces.h"
#include "framework/pools/ObjectPool.h"
#include "platform/engine/scene/SceneObject.h"

namespace KilnDemos {

/// Rises ever faster, and goes back to its pool above the screen.
class Bullet final : public Component, public IObjectPoolEvent {
public:
    void Finish();

    void OnCreate() override { Host().SetActive(false); }
    void OnEnable() override { velocity = 0; }
    void OnFrame() override;
    void OnSpawnObjectEvent() override;
    void OnReleaseObjectEvent() override;

private:
    float accel = 0;
    float velocity = 0;  ///< World units a frame.

    KILN_FIELDS(Bullet, Component, accel)
};

/// Fires a pooled bullet from under the pointer in each frame that it is held.
class PoolManagerExample_Gun final : public Component {
public:
    void FireBullet(Vec3 position, Quat rotation);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<Bullet> bulletTemplate;

    KILN_FIELDS(PoolManagerExample_Gun, Component, bulletTemplate)
};

}  // namespace KilnDemos
