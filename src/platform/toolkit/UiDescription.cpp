/*
 * Parses the XML of a package into a description, and throws a `UiFormatError` with the place of
 * the element at the first thing it cannot accept. Items are read before aliases, and inside a
 * component the controllers come first, then the children, then the transitions, so that names can
 * be checked against what has been read. Values are turned into numbers or complete addresses on
 * the way. References to items are merely collected, and `CheckReferences` looks them up once the
 * packages are there together.
 */
#include "platform/toolkit/UiDescription.h"

#include <algorithm>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "platform/base/Enums.h"
#include "platform/base/Strings.h"

namespace Kiln {
namespace {

using Element = pugi::xml_node;
using Type = UiAttribute::Type;
using Names = std::initializer_list<std::string_view>;

// Bounds the recursion of `ReadObject`. An item itself has depth 0, so depth 64 still passes and
// 65 fails.
constexpr int kMaxDepth = 64;

constexpr std::pair<std::string_view, UiKind> kTags[] = {
    {"graph", kUiGraph},       {"image", kUiImage}, {"clip", kUiClip},           {"text", kUiText},
    {"loader", kUiLoader},     {"group", kUiGroup}, {"component", kUiComponent}, {"button", kUiButton},
    {"progress", kUiProgress}, {"list", kUiList},
};

template <class... Args>
[[noreturn]] void Fail(Element element, fmt::format_string<Args...> format, Args&&... args) {
    const std::string problem = fmt::format(format, std::forward<Args>(args)...);
    // The place travels as an attribute on the element. Where it is absent, pugixml gives an empty
    // text.
    throw UiFormatError(element.attribute(kUiPlaceAttribute).value(), fmt::format("<{}>: {}", element.name(), problem));
}

bool Is(Element element, std::string_view tag) {
    return element.name() == tag;
}

bool IsAmong(pugi::xml_attribute attribute, Names names) {
    const std::string_view name = attribute.name();
    // The place attribute is accepted on any element, since it is there for messages and is not
    // part of what the element states.
    return name == kUiPlaceAttribute || std::ranges::find(names, name) != names.end();
}

void AllowOnly(Element element, Names names) {
    for (const pugi::xml_attribute attribute : element.attributes()) {
        if (!IsAmong(attribute, names)) Fail(element, "unknown attribute \"{}\"", attribute.name());
    }
}

std::string Required(Element element, const char* name) {
    // An absent attribute reads as an empty text, so absent and empty are refused alike.
    std::string value = element.attribute(name).value();
    if (value.empty()) Fail(element, "needs \"{}\"", name);
    return value;
}

Vec4 NumbersOf(Element element, const UiAttribute& attribute, std::string_view text) {
    const std::optional<Vec4> numbers = attribute.ParseNumbers(text);
    // The choices end the message, so that someone who mistyped a word sees the permitted ones;
    // for other types they add nothing.
    if (!numbers) Fail(element, "\"{}\" is no value for \"{}\" {}", text, attribute.name, attribute.choices);
    return *numbers;
}

Vec4 Read(Element element, const char* name, Type type, const char* fallback) {
    // Wraps the name and type in a passing `UiAttribute`, so that attributes outside the table are
    // parsed by the same rules as those in it.
    return NumbersOf(element, {name, 0, type, nullptr}, element.attribute(name).as_string(fallback));
}

Seconds ReadTime(Element element, const char* name, const char* fallback = "0") {
    const Seconds time = Read(element, name, Type::Number, fallback).x;
    if (time < 0) Fail(element, "\"{}\" cannot be negative", name);
    return time;
}

bool ReadFlag(Element element, const char* name) {
    return Read(element, name, Type::Flag, "false").x != 0;
}

int PageOf(Element element, const std::string& word) {
    const std::optional<int> page = Strings::ParseInt(word);
    if (!page) Fail(element, "\"{}\" is no page number", word);
    return *page;
}

template <class Range>
bool HasNamed(const Range& range, std::string_view name) {
    return std::ranges::any_of(range, [&](const auto& one) { return one.name == name; });
}

bool States(const std::vector<UiSetting>& settings, std::string_view name) {
    return std::ranges::any_of(settings, [&](const UiSetting& setting) { return setting.attribute->name == name; });
}

const UiNode* ChildNamed(const UiNode& parent, std::string_view name) {
    for (const UiNode& child : parent.children) {
        if (child.name == name) return &child;
        // Looks through groups, because their members become children of the surrounding component
        // when built. They are therefore addressed without the group's name. The first match in
        // document order wins.
        if (const UiNode* member = child.kind == kUiGroup ? ChildNamed(child, name) : nullptr) return member;
    }
    return nullptr;
}

const UiNode& Target(Element element, const UiNode& component, std::string_view path) {
    const UiNode* node = &component;
    // A path such as "header.title" goes down one name at a time. An empty path has no names and
    // stands for the component itself.
    for (const std::string& name : Strings::Words(path, ".")) {
        node = ChildNamed(*node, name);
        if (!node) Fail(element, "there is no child \"{}\"", path);
    }
    return *node;
}

const UiAttribute& AttributeOf(Element element, std::string_view name, UiKind kind) {
    const UiAttribute* attribute = UiAttribute::Find(name, kind);
    if (!attribute) Fail(element, "unknown attribute \"{}\"", name);
    return *attribute;
}

/// A text is as large as its words along the sides that nothing else decides.
std::string_view NaturalAutoSize(const std::vector<UiSetting>& settings) {
    const auto states = [&](std::string_view name) { return States(settings, name); };
    if (states("size") || states("inset")) return "none";
    // A width counts as decided when it is stated or when both left and right are. A text with
    // only "left" grows both ways, one with left and right grows in height, and one with width and
    // height does not grow.
    if (!states("width") && !(states("left") && states("right"))) return "both";
    return states("height") || (states("top") && states("bottom")) ? "none" : "height";
}

class Reader {
public:
    UiDescription ReadPackage(Element root) {
        if (!Is(root, "package")) Fail(root, "expected <package>");
        package.name = Required(root, "name");
        package.id = root.attribute("id").value();
        if (!package.id.empty() && package.id.size() != kUiPackageIdLength)
            Fail(root, "a package's id has {} characters", kUiPackageIdLength);

        // Aliases wait for the second loop, so they may stand before the items they name.
        for (const Element element : root.children()) {
            if (!Is(element, "alias")) ReadItem(element);
        }
        for (const Element alias : root.children("alias")) {
            AllowOnly(alias, {"id", "name"});
            const std::string name = Required(alias, "name");
            // Pictures and components can have an alias; sounds are not among the items that this
            // asks for.
            if (!package.Offers(name, Type::Item)) Fail(alias, "there is no item \"{}\"", name);
            package.namesById[Required(alias, "id")] = name;
        }
        return std::move(package);
    }

private:
    void ReadItem(Element element) {
        const std::string name = Required(element, "name");
        // Names are unique across sounds, pictures and components together. `Offers` covers the
        // latter two here.
        if (package.Offers(name, Type::Item) || package.sounds.contains(name))
            Fail(element, "there is another item \"{}\"", name);
        if (const pugi::xml_attribute id = element.attribute("id")) package.namesById[id.value()] = name;

        if (Is(element, "audio")) {
            package.sounds.insert(name);
        } else if (Is(element, "picture")) {
            const Vec4 area = Read(element, "area", Type::Quad, "");
            const Vec4 slice = Read(element, "slice", Type::Quad, "0");
            package.pictures[name] = {
                Required(element, "texture"), {area.x, area.y, area.z, area.w}, {slice.x, slice.y, slice.z, slice.w}};
        } else {
            package.components[name] = ReadObject(element, 0);
        }
    }

    UiNode ReadObject(Element element, int depth) {
        const auto tag = std::ranges::find(kTags, element.name(), [](const auto& entry) { return entry.first; });
        if (tag == std::end(kTags)) Fail(element, "unknown tag");
        if (depth > kMaxDepth) Fail(element, "nested too deeply");

        UiNode node;
        node.kind = tag->second;
        node.name = element.attribute("name").value();
        node.settings = ReadSettings(element, node.kind, {"name", "show"});
        // Read before this node joins `scopes`, so "show" can name controllers of the surrounding
        // components but not the object's own.
        node.showIf = ReadConditions(element, element.attribute("show").value());
        // Derived from what the element itself states, and left alone when the element gives its
        // own "autoSize".
        if (node.kind == kUiText && !States(node.settings, "autoSize"))
            AddSetting(element, node, "autoSize", NaturalAutoSize(node.settings));
        if (node.kind == kUiProgress && !States(node.settings, "value")) AddSetting(element, node, "value", "0");
        // Members of a group join the component around it, and an item at the top has none.
        if (node.kind == kUiGroup && depth == 0) Fail(element, "a group needs a component around it");

        // The pointer is to a local node, so it has to be taken off again before the node is
        // returned. If reading throws, the whole reader goes with it.
        scopes.push_back(&node);
        ReadInside(element, node, depth);
        scopes.pop_back();
        // Sorted a second time, because defaults and the fallbacks of variants were appended after
        // the first. The builder applies the settings in this order.
        std::ranges::sort(node.settings, std::less{}, &UiSetting::attribute);
        return node;
    }

    void ReadInside(Element element, UiNode& node, int depth) {
        const bool isContainer = (node.kind & kUiContainers) != 0;
        // Read ahead of everything else, so that conditions in variants and children find the
        // controllers wherever those are written.
        for (const Element child : element.children("controller")) node.controllers.push_back(ReadController(child));
        for (const Element child : element.children()) {
            if (Is(child, "when"))
                ReadVariant(child, node);
            else if (isContainer && (Is(child, "controller") || Is(child, "transition")))
                continue;
            else if (isContainer || node.kind == kUiGroup)
                node.children.push_back(ReadObject(child, depth + 1));
            else
                Fail(element, "cannot hold <{}>", child.name());
        }
        // Transitions follow the children, since the kind of a step's target decides which
        // attributes it may use.
        for (const Element child : element.children("transition")) {
            if (HasNamed(node.transitions, Required(child, "name"))) Fail(child, "another transition has this name");
            node.transitions.push_back(ReadTransition(child, node));
        }

        // Called for its failure alone, when the mask names no child. Without a mask the path is
        // empty and the component itself is found.
        Target(element, node, element.attribute("mask").value());
        if (node.kind == kUiProgress) Target(element, node, "bar");
        for (const UiControllerNode& controller : node.controllers) {
            // The transitions that a controller plays can be checked only now, as they are read
            // after the controllers.
            for (const auto& [page, name] : controller.transitions) {
                if (!HasNamed(node.transitions, name)) Fail(element, "there is no transition \"{}\"", name);
            }
        }
        // A separate pass over the steps, because a transition may play one that is written after
        // it.
        for (const Element transition : element.children("transition")) {
            for (const Element play : transition.children("play")) CheckPlay(play, node);
        }
    }

    static void CheckPlay(Element play, const UiNode& component) {
        for (const std::string& path : TargetsOf(play)) {
            const std::string name = Required(play, "transition");
            // The name is looked up among the transitions of the target, not of the component that
            // holds the step.
            if (!HasNamed(Target(play, component, path).transitions, name))
                Fail(play, "there is no transition \"{}\"", name);
        }
    }

    std::vector<UiSetting> ReadSettings(Element element, UiKind kind, Names others) {
        std::vector<UiSetting> settings;
        for (const pugi::xml_attribute given : element.attributes()) {
            // Names in `others` are left to the caller. Anything else has to be in the table for
            // this kind of object.
            if (IsAmong(given, others)) continue;
            const UiAttribute& attribute = AttributeOf(element, given.name(), kind);
            settings.push_back({&attribute, ReadValue(element, attribute, given.value())});
        }
        // Puts the settings in the order of the attribute table, whatever order they were written
        // in.
        std::ranges::sort(settings, std::less{}, &UiSetting::attribute);
        return settings;
    }

    void AddSetting(Element element, UiNode& node, std::string_view name, std::string_view text) {
        const UiAttribute& attribute = AttributeOf(element, name, node.kind);
        // Appends without sorting; `ReadObject` sorts once the node is complete.
        node.settings.push_back({&attribute, ReadValue(element, attribute, text)});
    }

    UiValue ReadValue(Element element, const UiAttribute& attribute, std::string_view text) {
        if (attribute.IsNumeric()) return {.numbers = NumbersOf(element, attribute, text)};
        if (attribute.type == Type::Text) return {.text = std::string(text)};
        std::vector<std::string> urls = Strings::Words(text);
        for (std::string& url : urls) url = Address(element, url, attribute.type);
        return {.text = Strings::Join(urls, " ")};
    }

    std::string Address(Element element, const std::string& written, Type type) {
        const size_t slash = written.find('/');
        // A name without a slash belongs to this package. Otherwise the part before the first
        // slash is the package.
        const std::string owner = slash == std::string::npos ? package.name : written.substr(0, slash);
        const std::string item = slash == std::string::npos ? written : written.substr(slash + 1);
        package.references.push_back({owner, item, type, element.attribute(kUiPlaceAttribute).value()});
        return fmt::format("{}{}/{}", kUiScheme, owner, item);
    }

    static UiControllerNode ReadController(Element element) {
        AllowOnly(element, {"name", "selected", "play"});
        UiControllerNode controller{
            Required(element, "name"), PageOf(element, element.attribute("selected").as_string("0")), {}};
        // Entries are split at commas and then at blanks: "1 open, 2 close" plays "open" on page 1
        // and "close" on page 2. If a page occurs twice, the later entry replaces the earlier.
        for (const std::string& entry : Strings::Words(element.attribute("play").value(), ",")) {
            const std::vector<std::string> words = Strings::Words(entry);
            if (words.size() != 2) Fail(element, "\"{}\" is not a page and a transition", entry);
            controller.transitions[PageOf(element, words[0])] = words[1];
        }
        return controller;
    }

    std::vector<UiCondition> ReadConditions(Element element, std::string_view text) const {
        std::vector<UiCondition> conditions;
        // "tabs 0 2, mode 1" asks for page 0 or 2 of "tabs" and also page 1 of "mode".
        for (const std::string& entry : Strings::Words(text, ",")) {
            const std::vector<std::string> words = Strings::Words(entry);
            if (words.size() < 2) Fail(element, "\"{}\" is not a controller and its pages", entry);
            // Any enclosing component will do, as the builder searches outwards in the same way.
            if (std::ranges::none_of(scopes,
                                     [&](const UiNode* scope) { return HasNamed(scope->controllers, words[0]); }))
                Fail(element, "there is no controller \"{}\"", words[0]);

            UiCondition& condition = conditions.emplace_back(words[0]);
            for (size_t i = 1; i < words.size(); ++i) condition.pages.push_back(PageOf(element, words[i]));
        }
        return conditions;
    }

    void ReadVariant(Element element, UiNode& node) {
        // The node is in `scopes` by now, so its own controllers may be named here.
        UiVariant variant{ReadConditions(element, Required(element, "is")), ReadSettings(element, node.kind, {"is"})};
        for (const UiSetting& setting : variant.settings) {
            const UiAttribute& attribute = *setting.attribute;
            // The object needs a value of its own for whatever a variant changes.
            // `UiController::Apply` goes through the object's own settings, so an attribute
            // missing there would neither take the variant's value nor go back afterwards.
            if (States(node.settings, attribute.name)) continue;
            if (attribute.fallback.empty())
                Fail(element, "the object must state \"{}\" for other pages", attribute.name);
            AddSetting(element, node, attribute.name, attribute.fallback);
        }
        node.variants.push_back(std::move(variant));
    }

    UiTransitionNode ReadTransition(Element element, const UiNode& component) {
        AllowOnly(element, {"name", "auto", "loop"});
        UiTransitionNode transition;
        transition.name = Required(element, "name");
        transition.autoPlay = ReadFlag(element, "auto");
        transition.loop = ReadFlag(element, "loop");
        for (const Element child : element.children()) ReadSteps(child, component, transition.steps);
        // Stable, so steps at the same time keep the order they are written in.
        std::ranges::stable_sort(transition.steps, {}, &UiStep::at);

        std::set<std::pair<std::string, const UiAttribute*>> tweened;
        for (UiStep& step : transition.steps) {
            // The end of the latest step, not the sum: a tween at 0.2 that takes 0.3 and a cue at
            // 0.4 give 0.5.
            transition.duration = std::max(transition.duration, step.at + step.duration);
            // Marks the earliest tween of an attribute on a target. `emplace` reports success only
            // for a new pair, which works because the steps are sorted by time already. Steps
            // without an attribute do not lead.
            step.leads = step.attribute && tweened.emplace(step.target, step.attribute).second;
        }
        // A loop of no length would begin again without any time passing.
        if (transition.loop && transition.duration <= 0) Fail(element, "a loop must take time");
        return transition;
    }

    static std::vector<std::string> TargetsOf(Element element) {
        std::vector<std::string> paths = Strings::Words(element.attribute("target").value());
        // Without a target there is one empty path, which stands for the component itself, so the
        // step is still read once.
        if (paths.empty()) paths.emplace_back();
        return paths;
    }

    void ReadSteps(Element element, const UiNode& component, std::vector<UiStep>& steps) {
        UiStep step;
        step.at = ReadTime(element, "at");
        for (const std::string& path : TargetsOf(element)) {
            step.target = path;
            // Looked up for each target, since one attribute text may be valid for one kind of
            // object and unknown to another.
            const UiKind kind = Target(element, component, path).kind;
            if (Is(element, "tween"))
                ReadTweens(element, step, kind, steps);
            else
                steps.push_back(ReadCue(element, step, kind));
            // Delays each further target: at 0.1 with a stagger of 0.05, three targets start at
            // 0.1, 0.15 and 0.2.
            step.at += ReadTime(element, "stagger");
        }
    }

    // Works on its own copy of the step, so what is filled in for one target does not carry over
    // to the next.
    UiStep ReadCue(Element element, UiStep step, UiKind targetKind) {
        if (Is(element, "set")) {
            step.kind = UiStep::Kind::Set;
            step.settings = ReadSettings(element, targetKind, {"at", "target", "stagger"});
        } else if (Is(element, "label")) {
            // Labels and sounds do not allow "target", so each gives exactly one step.
            AllowOnly(element, {"at", "name"});
            step.name = Required(element, "name");
        } else if (Is(element, "sound")) {
            AllowOnly(element, {"at", "src"});
            step.kind = UiStep::Kind::Sound;
            step.name = Address(element, Required(element, "src"), Type::Sound);
        } else if (Is(element, "play")) {
            AllowOnly(element, {"at", "target", "stagger", "transition"});
            step.kind = UiStep::Kind::Play;
            // Whether the target has this transition is left to `CheckPlay`, as it may not have
            // been read yet.
            step.name = Required(element, "transition");
        } else {
            Fail(element, "is no step of a transition");
        }
        return step;
    }

    static void ReadTweens(Element element, UiStep step, UiKind targetKind, std::vector<UiStep>& steps) {
        step.kind = UiStep::Kind::Tween;
        step.duration = ReadTime(element, "time", "");
        if (const pugi::xml_attribute given = element.attribute("ease")) {
            const std::optional<Ease> ease = EnumFromName<Ease>(given.value());
            if (!ease) Fail(element, "unknown ease \"{}\"", given.value());
            step.ease = *ease;
        }
        for (const pugi::xml_attribute given : element.attributes()) {
            if (IsAmong(given, {"at", "time", "target", "stagger", "ease"})) continue;
            // Every tweened attribute becomes a step of its own, with the time, ease and target of
            // the element. The reference holds until the next step is added.
            UiStep& tween = steps.emplace_back(step);
            tween.attribute = &AttributeOf(element, given.name(), targetKind);
            // "0 > 1 > 0.5" gives a first key of 0 and later keys 1 and 0.5.
            const std::vector<std::string> keys = Strings::Split(given.value(), '>');
            // Reading the present value is what makes an attribute tweenable, so those without
            // `get` are refused.
            if (!tween.attribute->get) Fail(element, "\"{}\" cannot be tweened", given.name());
            if (keys.size() < 2) Fail(element, "\"{}\" needs keys such as \"0 > 1\"", given.name());

            // The first key may be left blank, as in "> 1", and is then not set.
            if (!Strings::Trim(keys[0]).empty()) tween.firstKey = NumbersOf(element, *tween.attribute, keys[0]);
            for (size_t i = 1; i < keys.size(); ++i)
                tween.laterKeys.push_back(NumbersOf(element, *tween.attribute, keys[i]));
        }
    }

    // Filled in while reading and moved out at the end, so a reader serves for one package.
    UiDescription package;
    std::vector<const UiNode*> scopes;
};

}  // namespace

UiDescription UiDescription::Parse(std::string_view xml) {
    pugi::xml_document document;
    // There are no elements yet when the XML itself is broken, hence the empty place.
    if (const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size()); !result)
        throw UiFormatError("", fmt::format("The UI package is not XML: {}", result.description()));
    return Reader().ReadPackage(document.document_element());
}

void UiDescription::CheckReferences(const std::vector<UiDescription>& packages) {
    for (const UiDescription& user : packages) {
        // Covers references into the package itself as well, so an item may be used before it is
        // written. The packages have to be given together, since an owner that is not among them
        // counts as a failure.
        for (const Reference& use : user.references) {
            const auto owner = std::ranges::find(packages, use.package, &UiDescription::name);
            if (owner == packages.end() || !owner->Offers(use.item, use.type))
                throw UiFormatError(use.place,
                                    fmt::format(R"(package "{}" has no such item "{}")", use.package, use.item));
        }
    }
}

bool UiDescription::Offers(const std::string& item, UiAttribute::Type type) const {
    if (type == Type::Sound) return sounds.contains(item);
    // A picture will do wherever pictures or items are asked for, a component only for an item.
    return pictures.contains(item) || (type == Type::Item && components.contains(item));
}

}  // namespace Kiln
