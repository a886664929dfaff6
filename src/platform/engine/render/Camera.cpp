/*
 * Keeps the list of enabled cameras and converts between world, viewport and screen points. The
 * conversions and the projection share one measure, half the extent seen at a distance, so picking
 * agrees with what is drawn. Enabling, disabling and stacking a camera also request a redraw,
 * without which the change might not show.
 */
#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/PerModule.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/SceneObject.h"

namespace Kiln {
namespace {

PerModule<std::vector<Camera*>> enabledCameras;

}  // namespace

Ref<Camera> Camera::Main() {
    for (Camera* camera : All()) {
        if (camera->main || camera->Host().Tag() == "MainCamera") return camera;
    }
    return nullptr;
}

std::span<Camera* const> Camera::All() {
    return *enabledCameras;
}

void Camera::AddToStack(const Ref<Camera>& overlay) {
    if (!overlay || std::ranges::count(stack, overlay) > 0) return;
    stack.push_back(overlay);
    Screen::RequestRedraw();
}

Rect Camera::PixelRect() const {
    const Vec2 whole = target ? target->Size() : Screen::Size();
    return Rect::FromCorners(viewport.Min() * whole, viewport.Max() * whole);
}

Vec2 Camera::HalfExtent(float distance) const {
    // At least one pixel a side, so an empty viewport does not divide by zero. At 1920 x 1080 an
    // orthographic size of 5 gives half extents of about 8.89 and 5.
    const Vec2 pixels = glm::max(PixelRect().Size(), Vec2(1));
    const float halfHeight = orthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfView) / 2);
    return {halfHeight * pixels.x / pixels.y, halfHeight};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& place = Host().RawTransform();
    // The inverse of the camera's placement: moves by minus its position first, then turns back.
    // The transform's scale plays no part.
    return glm::translate(glm::mat4_cast(glm::conjugate(place.Rotation())), -place.Position());
}

Mat4 Camera::ProjectionMatrix() const {
    const Vec2 half = HalfExtent(nearClip);
    if (orthographic) return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip);
    return glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 seen = ViewMatrix() * Vec4(world, 1);
    const Vec2 half = HalfExtent(seen.z);
    const Rect pixels = PixelRect();
    // With perspective, a point level with the camera has no extent to divide by, so it lands on
    // the centre.
    if (half.y == 0) return {pixels.Center(), seen.z};
    return {pixels.Center() + Vec2(seen) / half * pixels.Size() / 2.0f, seen.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& place = Host().RawTransform();
    const Vec2 across = (ScreenToViewportPoint(screen) * 2.0f - 1.0f) * HalfExtent(screen.z);
    return place.Position() + place.Rotation() * Vec3(across, screen.z);
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
    const Rect pixels = PixelRect();
    return (screen - pixels.Min()) / glm::max(pixels.Size(), Vec2(1));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // The extent at distance 1 pairs with z = 1, which gives the slope of the ray before it is
    // normalised.
    const Vec2 across = (ScreenToViewportPoint(screen) * 2.0f - 1.0f) * HalfExtent(1);
    const Vec3 direction = orthographic ? Vec3(0, 0, 1) : glm::normalize(Vec3(across, 1));
    return {ScreenToWorldPoint({screen, nearClip}), Host().RawTransform().Rotation() * direction};
}

void Camera::Render() {
    Graphics::Render(*this);
}

void Camera::OnEnable() {
    enabledCameras->push_back(this);
    Screen::RequestRedraw();
}

void Camera::OnDisable() {
    std::erase(*enabledCameras, this);
    Screen::RequestRedraw();
}

}  // namespace Kiln
