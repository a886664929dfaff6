#pragma once

#include <boost/describe.hpp>
#include <string>
#include <vector>

namespace Orvik {

/// The viewer's events. The host gets their names.
enum class ECallJavaType {
    onLoadFailed,
    onLoadSucceed,
    onAnimatorStarted,
    onAnimatorFinished,
    onElementClicked,
    onTouchModelTransformChanged,
    onRotateStarted,
    onRotating,
    onRotateFinished,
    onRotateCanceled,
    provideModelRotateXY,
};
BOOST_DESCRIBE_ENUM(ECallJavaType, onLoadFailed, onLoadSucceed, onAnimatorStarted, onAnimatorFinished, onElementClicked,
                    onTouchModelTransformChanged, onRotateStarted, onRotating, onRotateFinished, onRotateCanceled,
                    provideModelRotateXY)

struct InitJson {
    std::vector<std::string> elements;
    std::vector<std::string> animators;
};
BOOST_DESCRIBE_STRUCT(InitJson, (), (elements, animators))

struct ColorJson {
    std::string elementName;
    float r = 0, g = 0, b = 0, a = 1;
};
BOOST_DESCRIBE_STRUCT(ColorJson, (), (elementName, r, g, b, a))

struct PlayAnimatorJson {
    std::string animatorName;
    bool keepLastFrame = false;  ///< Only echoed in the finished event.
    std::string callbackId;      ///< Always the frame's, whatever the data says.
};
BOOST_DESCRIBE_STRUCT(PlayAnimatorJson, (), (animatorName, keepLastFrame, callbackId))

/// The host's angles, in degrees: `rx` is minus the model's yaw, and `ry` its pitch.
struct RotateToJson {
    float rx = 0, ry = 0;
    float degreePerMilliseconds = 0;
    std::string callbackId;  ///< Always the frame's, whatever the data says.
};
BOOST_DESCRIBE_STRUCT(RotateToJson, (), (rx, ry, degreePerMilliseconds, callbackId))

/// Whole degrees in (-180, 180].
struct ProvideModelRotateXYJson {
    float rx = 0, ry = 0;
};
BOOST_DESCRIBE_STRUCT(ProvideModelRotateXYJson, (), (rx, ry))

/// How far a drag may turn the model to either side, in degrees: `x` bounds the yaw, and `y` the pitch.
struct RotateRangeJson {
    float x = 0, y = 0;
};
BOOST_DESCRIBE_STRUCT(RotateRangeJson, (), (x, y))

}  // namespace Orvik
