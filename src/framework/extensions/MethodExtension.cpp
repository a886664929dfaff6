#include "framework/extensions/MethodExtension.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/extensions/EncryptTool.h"
#include "platform/base/Log.h"
#include "platform/engine/canvas/RectTransform.h"

namespace KavriFramework::MethodExtension {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kHoursPerDay = 24;

std::string TwoDigits(int number) {
    return fmt::format("{}{:02}", number < 0 ? "-" : "", std::abs(number));
}

std::string MinutesAndSeconds(int seconds) {
    return TwoDigits(seconds % kSecondsPerHour / kSecondsPerMinute) + ":" + TwoDigits(seconds % kSecondsPerMinute);
}

}  // namespace

void ResetTransform(const Ref<Transform>& transform) {
    transform->SetLocalScale(Vec3(1));
    transform->SetLocalPosition(Vec3(0));
    transform->SetLocalRotation(kNoRotation);
}

void UpdateRectTransformSelfAdaptionToRect(const Ref<RectTransform>& target, const Ref<RectTransform>& source) {
    if (!target || !source) return;
    const auto text = [](Vec2 size) { return fmt::format("({:.2f}, {:.2f})", size.x, size.y); };
    Log::Info("target.sizeDelta:" + text(target->SizeDelta()) + "  宽高rect.size:" + text(target->Size()) + "->" +
              text(source->Size()));
    target->SetSizeDelta(source->Size());
}

bool IsLayer(const Ref<SceneObject>& object, std::uint32_t layerMask) {
    return object && (layerMask >> object->Layer() & 1) != 0;
}

std::string StringToMD5(std::string_view text) {
    constexpr const char* kDigestOfNothing = "D41D8CD98F00B204E9800998ECF8427E";
    return text.empty() ? kDigestOfNothing : Strings::ToUpper(EncryptTool::GetMd5Encrypt(text));
}

std::string StringTo64BitStr(std::string_view text) {
    if (text.empty()) return {};
    const std::string hex = fmt::format("{:X}", static_cast<unsigned>(Utf::ToUtf16(text).front()));
    Log::Info(fmt::format("Hexadecimal value of {} is {}", Utf::FromCodePoint(Utf::ToCodePoints(text).front()), hex));
    return hex;
}

Color HtmlStringToColor(std::string_view text) {
    return Color::Parse(text).value_or(Color::Clear());
}

std::string ColorToHtmlString(Color color) {
    const auto byte = [](float channel) { return std::lrint(std::clamp(channel, 0.0f, 1.0f) * 255); };
    return fmt::format("{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}

std::string SecondsTo24HourTiming(int seconds) {
    return TwoDigits(seconds / kSecondsPerHour % kHoursPerDay) + ":" + MinutesAndSeconds(seconds);
}

std::string SecondsToDayWith24HourTiming(int seconds) {
    return fmt::format("{}:{}", seconds / kSecondsPerHour, MinutesAndSeconds(seconds));
}

}  // namespace KavriFramework::MethodExtension
