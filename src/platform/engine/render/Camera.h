#pragma once

#include <span>
#include <vector>

#include "platform/engine/render/Redraw.h"
#include "platform/engine/render/RenderTarget.h"
#include "platform/engine/scene/Component.h"

namespace Kiln {

/// A base camera draws by itself, in order of depth. An overlay camera draws only where a base camera's stack holds
/// it: straight after that camera, into the same target, and without clearing.
enum class CameraRenderType { Base, Overlay };
BOOST_DESCRIBE_ENUM(CameraRenderType, Base, Overlay)

enum class CameraClear { Color, Nothing };
BOOST_DESCRIBE_ENUM(CameraClear, Color, Nothing)

/// Looks along its transform's +Z. Screen points are pixels from the bottom-left corner, with z the distance in front
/// of the camera; viewport points run from 0 to 1.
class Camera : public Component {
public:
    /// The first enabled camera with `main` set or with the tag "MainCamera".
    static Ref<Camera> Main();
    /// The enabled ones, in the order they were enabled.
    static std::span<Camera* const> All();

    bool IsOrthographic() const { return orthographic; }
    void SetOrthographic(bool value) { SetVisibleValue(orthographic, value); }
    /// Half the height that it sees.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { SetVisibleValue(orthographicSize, value); }
    /// Vertical, in degrees.
    float FieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float value) { SetVisibleValue(fieldOfView, value); }
    float NearClip() const { return nearClip; }
    float FarClip() const { return farClip; }

    float Depth() const { return depth; }
    void SetDepth(float value) { SetVisibleValue(depth, value); }
    CameraRenderType RenderType() const { return renderType; }
    void SetRenderType(CameraRenderType value) { SetVisibleValue(renderType, value); }
    const std::vector<Ref<Camera>>& Stack() const { return stack; }
    /// Appends it, unless it is there.
    void AddToStack(const Ref<Camera>& overlay);

    CameraClear ClearMode() const { return clear; }
    void SetClearMode(CameraClear value) { SetVisibleValue(clear, value); }
    Color BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(Color value) { SetVisibleValue(backgroundColor, value); }
    /// A bit for each layer of scene objects that it draws.
    int CullingMask() const { return cullingMask; }
    void SetCullingMask(int value) { SetVisibleValue(cullingMask, value); }
    bool SeesLayer(int layer) const { return (static_cast<unsigned>(cullingMask) >> layer & 1) != 0; }

    /// The part of its target that it fills, in fractions.
    Rect Viewport() const { return viewport; }
    void SetViewport(Rect value) { SetVisibleValue(viewport, value); }
    /// None: the screen.
    const Ref<RenderTarget>& TargetTexture() const { return target; }
    void SetTargetTexture(Ref<RenderTarget> value) { SetVisibleValue(target, std::move(value)); }
    /// The viewport in pixels of its target.
    Rect PixelRect() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    /// From the near plane, with a direction of length 1.
    Ray ScreenPointToRay(Vec2 screen) const;

    /// Draws its view and stack into its target texture at once, even when disabled. Nothing without a target.
    void Render();

    /// A base camera that allows it draws itself and its stack with as many samples to a pixel as the quality level
    /// gives (`RenderPipelineAsset::MsaaSamples`), which smooths the edges of what they draw. An overlay draws into
    /// its base camera's samples, whatever it allows.
    bool allowMsaa = false;
    /// Kept for whoever copies a camera's set-up; the renderer has one display and one 8-bit format.
    bool allowHdr = false;
    bool allowDynamicResolution = false;
    int targetDisplay = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Half the width and height that it sees at that distance.
    Vec2 HalfExtent(float distance) const;

    bool main = false;
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;
    CameraRenderType renderType = CameraRenderType::Base;
    std::vector<Ref<Camera>> stack;
    CameraClear clear = CameraClear::Color;
    Color backgroundColor = Color::Black();
    int cullingMask = -1;
    Rect viewport{0, 0, 1, 1};
    Ref<RenderTarget> target;

    KILN_FIELDS(Camera, Component, main, orthographic, orthographicSize, fieldOfView, nearClip, farClip, depth,
                renderType, stack, clear, backgroundColor, cullingMask, viewport, allowHdr, allowMsaa,
                allowDynamicResolution, targetDisplay)
};

}  // namespace Kiln
