#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/engine/tween/Ease.h"
#include "platform/toolkit/UiAttributes.h"
#include "platform/toolkit/UiGeometry.h"

namespace Kiln {

inline constexpr std::string_view kUiScheme = "ui://";
inline constexpr size_t kUiPackageIdLength = 8;

/// The attribute through which the content build tells where an element was written.
inline constexpr const char* kUiPlaceAttribute = "_at";

class UiFormatError : public std::runtime_error {
public:
    /// `place` is "file:line", or empty.
    UiFormatError(const std::string& place, const std::string& problem)
        : std::runtime_error(place.empty() ? problem : place + ": " + problem) {}
};

struct UiSetting {
    const UiAttribute* attribute;
    UiValue value;
};

/// Holds while the controller is on one of the pages.
struct UiCondition {
    std::string controller;
    std::vector<int> pages;
};

struct UiVariant {
    std::vector<UiCondition> conditions;
    std::vector<UiSetting> settings;
};

struct UiControllerNode {
    std::string name;
    int selected = 0;
    std::map<int, std::string> transitions;
};

/// One thing that a transition does to one target; a tween has one attribute.
struct UiStep {
    enum class Kind { Tween, Set, Label, Sound, Play };

    Kind kind = Kind::Label;
    Seconds at = 0;
    Seconds duration = 0;
    std::string target;  ///< Empty for the component itself.
    std::string name;    ///< The label, the sound's address, or the transition to play.
    std::vector<UiSetting> settings;

    const UiAttribute* attribute = nullptr;
    std::optional<Vec4> firstKey;  ///< None: the value at its start.
    std::vector<Vec4> laterKeys;
    Ease ease = kDefaultEase;
    bool leads = false;  ///< No earlier tween has the same target and attribute.
};

struct UiTransitionNode {
    std::string name;
    std::vector<UiStep> steps;  ///< In order of time.
    Seconds duration = 0;
    bool autoPlay = false;
    bool loop = false;
};

struct UiNode {
    UiKind kind = kUiComponent;
    std::string name;
    std::vector<UiSetting> settings;  ///< In the order of applying.
    std::vector<UiCondition> showIf;
    std::vector<UiVariant> variants;
    std::vector<UiNode> children;
    std::vector<UiControllerNode> controllers;
    std::vector<UiTransitionNode> transitions;
};

struct UiPictureNode {
    std::string texture;
    Rect area;
    UiEdges slice;
};

/// A package, read and checked.
struct UiDescription {
    /// A use of an item, which only the content build can check since it may lie in another package.
    struct Reference {
        std::string package;
        std::string item;
        UiAttribute::Type type;
        std::string place;
    };

    /// Reads one <package name> element, which also lists its <picture name texture area slice> and <audio name>.
    /// Throws `UiFormatError`.
    static UiDescription Parse(std::string_view xml);

    /// Throws `UiFormatError` for the first use of an item that none of these packages offers.
    static void CheckReferences(const std::vector<UiDescription>& packages);

    /// Whether it has an item of that name that suits such an attribute.
    bool Offers(const std::string& item, UiAttribute::Type type) const;

    std::string name;
    std::string id;
    std::map<std::string, UiNode, std::less<>> components;
    std::map<std::string, UiPictureNode, std::less<>> pictures;
    std::set<std::string, std::less<>> sounds;
    std::map<std::string, std::string, std::less<>> namesById;
    std::vector<Reference> references;
};

}  // namespace Kiln
