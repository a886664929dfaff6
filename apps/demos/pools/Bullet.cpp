#include "demos/pools/Bullet.h"

#include "framework/pools/PoolManager.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"

namespace KilnDemos {
namespace {

constexpr float kCeiling = 10;
constexpr float kFiringDepth = 10;
constexpr int kInitialPoolSize = 20;
constexpr int kFire1 = 0;

}  // namespace

void Bullet::OnFrame() {
    Transform& transform = *GetTransform();
    velocity += accel;
    transform.SetPosition(transform.Position() + transform.Rotation() * Vec3(0, velocity, 0));
    if (transform.Position().y > kCeiling) Finish();
}

void Bullet::Finish() {
    PoolManager::Instance()->ReleaseObject(GetSceneObject());
}

void Bullet::OnSpawnObjectEvent() {
    Log::Info(fmt::format("{}子弹被激活", InstanceId()));
}

void Bullet::OnReleaseObjectEvent() {
    Log::Info(fmt::format("{}子弹被释放", InstanceId()));
}

void PoolManagerExample_Gun::OnFirstFrame() {
    PoolManager::Instance()->InitPool<Bullet>(bulletTemplate, kInitialPoolSize);
}

void PoolManagerExample_Gun::OnFrame() {
    if (!Input::GetMouseButton(kFire1)) return;
    FireBullet(Camera::Main()->ScreenToWorldPoint(Vec3(Input::MousePosition(), kFiringDepth)), kNoRotation);
}

void PoolManagerExample_Gun::FireBullet(Vec3 position, Quat rotation) {
    PoolManager::Instance()->SpawnObject<Bullet>(bulletTemplate, nullptr, position, rotation);
}

}  // namespace KilnDemos
