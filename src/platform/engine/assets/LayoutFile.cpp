/*
 * Turns the XML of a layout into a template. BuildLayout parses the text and gives the document
 * element to LayoutBuilder, where Populate walks the tree, makes and places the objects, and
 * records a Part for each element. SetFields then goes through the parts and parses the attributes
 * that are left. Field parsers call back into the builder as their ReferenceResolver: assets come
 * from the library, and objects are looked up by name, starting from `referrer`. Errors in
 * elements and attributes become a LayoutError that tells the place.
 */
#include "platform/engine/assets/LayoutFile.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "platform/engine/assets/AssetLibrary.h"
#include "platform/engine/canvas/RectTransform.h"

namespace Kiln {
namespace {

// The root has depth 0, so an object at depth 64 is still accepted and one at 65 throws.
constexpr int kMaxDepth = 64;
// The attribute that LayoutError puts in front of its message; SetFields skips it, as it is no
// field.
constexpr const char* kPlace = "_at";
// On an element that is an object, these and the rect attributes belong to the object, and
// SetFields passes over them. On an element that is only a component they are looked up as its
// fields.
constexpr std::array<std::string_view, 7> kObjectAttributes = {"name",     "active",   "layer", "tag",
                                                               "position", "rotation", "scale"};
constexpr std::array<std::string_view, 5> kRectAttributes = {"anchor", "pivot", "pos", "size", "inset"};

struct NamedAnchor {
    std::string_view name;
    Vec2 min;
    Vec2 max;
};

// Y grows upwards, so "top" has y = 1. An axis whose min and max differ is stretched, which
// SetUpRect uses to choose the default size and to apply insets.
constexpr NamedAnchor kAnchors[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}},
    {"top-stretch", {0, 1}, {1, 1}},
    {"middle-stretch", {0, 0.5f}, {1, 0.5f}},
    {"bottom-stretch", {0, 0}, {1, 0}},
    {"left-stretch", {0, 0}, {0, 1}},
    {"center-stretch", {0.5f, 0}, {0.5f, 1}},
    {"right-stretch", {1, 0}, {1, 1}},
};

class LayoutError : public std::runtime_error {
public:
    LayoutError(pugi::xml_node element, std::string_view message)
        : std::runtime_error(fmt::format("{}: {}", element.attribute(kPlace).as_string(element.name()), message)) {}
};

bool IsOneOf(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

/// How many levels `object` lies below `scope`; -1 when it lies elsewhere.
int DepthBelow(const Transform& scope, const Transform& object) {
    int depth = 0;
    for (const Transform* place = &object; place; place = place->RawParent(), ++depth) {
        if (place == &scope) return depth;
    }
    return -1;
}

// Compares from the last name backwards while climbing the parents: for "A/B" the object must be
// called B and its parent A. What lies above A does not matter, and an empty list matches.
bool PathEndsWith(const Transform& object, const std::vector<std::string>& names) {
    const Transform* place = &object;
    for (auto name = names.rbegin(); name != names.rend(); ++name, place = place->RawParent()) {
        if (!place || place->Name() != *name) return false;
    }
    return true;
}

/// Makes all objects and components first, so that fields can refer to those that come later.
class LayoutBuilder final : private ReferenceResolver {
public:
    explicit LayoutBuilder(AssetLibrary& assets) : assets(assets) {}

    void Build(pugi::xml_node element, SceneObject& root) {
        Populate(element, root, 0);
        for (const Part& part : parts) SetFields(part);
    }

private:
    struct Part {
        pugi::xml_node element;
        Component* component;
        /// The element is also the object, so some of its attributes are not the component's.
        bool isObject;
    };

    void Populate(pugi::xml_node element, SceneObject& object, int depth) {
        if (depth > kMaxDepth) throw LayoutError(element, "objects are nested too deeply");
        // Names may repeat; FindBelow settles which object is meant, or throws.
        objects.emplace(object.Name(), &object.RawTransform());
        SetUpObject(element, object);
        const std::string_view tag = element.name();
        // A bare element adds no component, and its remaining attributes are fields of the
        // transform. Any other tag on an object also names a component to add. "Scene" is bare
        // only at the root; deeper down it is looked up as a component.
        const bool isBare = tag == "Object" || (tag == "Scene" && depth == 0);
        parts.push_back({element, isBare ? &object.RawTransform() : &AddComponent(element, object), true});

        for (const pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) throw LayoutError(element, "text has no meaning here");
            // The presence of a name decides: a Canvas element with a name becomes a child object
            // that carries a Canvas, and one without becomes a component of the current object. A
            // component cannot have children, hence the error in the next branch.
            if (const pugi::xml_attribute name = child.attribute("name")) {
                Populate(child, *SceneObject::Create(name.value(), object.GetTransform()), depth + 1);
            } else if (child.first_child() || std::string_view(child.name()) == "Object") {
                throw LayoutError(child, fmt::format("<{}> needs a name to be an object", child.name()));
            } else {
                parts.push_back({child, &AddComponent(child, object), false});
            }
        }
    }

    static Component& AddComponent(pugi::xml_node element, SceneObject& object) {
        const ComponentType* type = ComponentType::Find(element.name());
        if (!type) throw LayoutError(element, fmt::format("unknown component \"{}\"", element.name()));
        // SetUpObject may have added the rect already, so it is reused rather than added twice.
        if (*type->info == typeid(RectTransform)) return *object.GetOrAddComponent<RectTransform>();
        return *object.AddComponent(*type);
    }

    template <class T>
    T Read(pugi::xml_node element, const char* name, T value) {
        // Without the attribute the value passed in comes back unchanged, so callers pass their
        // default.
        if (const pugi::xml_attribute attribute = element.attribute(name))
            Explain(element, name, [&] { ParseField(attribute.value(), value, *this); });
        return value;
    }

    /// Two numbers leave Z as in `plane`, and one stands for the axes that `single` marks.
    Vec3 ReadVector(pugi::xml_node element, const char* name, Vec3 plane, Vec3 single) {
        // A scale of "2" gives (2, 2, 2), and "2 3" gives (2, 3, 1). A rotation of "90" gives (0,
        // 0, 90), a turn about Z. Any other count of words is left to the parser for three
        // numbers.
        switch (Strings::Words(element.attribute(name).value(), " ,").size()) {
            case 1: return single * Read(element, name, 0.0f);
            case 2: return {Read(element, name, Vec2()), plane.z};
            default: return Read(element, name, plane);
        }
    }

    void SetUpObject(pugi::xml_node element, SceneObject& object) {
        Transform& transform = object.RawTransform();
        const Transform* parent = transform.RawParent();
        object.SetActive(Read(element, "active", true));
        object.SetTag(element.attribute("tag").value());
        // An object without a layer takes that of its parent, which Populate has set up before it
        // goes down to the children.
        const int layer = Read(element, "layer", parent ? parent->Host().Layer() : 0);
        Explain(element, "layer", [&] { object.SetLayer(layer); });
        if (element.attribute("position"))
            transform.SetLocalPosition(ReadVector(element, "position", Vec3(0), Vec3(1)));
        if (element.attribute("scale")) transform.SetLocalScale(ReadVector(element, "scale", Vec3(1), Vec3(1)));
        if (element.attribute("rotation"))
            transform.SetLocalEulerAngles(ReadVector(element, "rotation", Vec3(0), Vec3(0, 0, 1)));

        // An object gets a rect when it has a rect attribute, is or directly holds a Canvas, or
        // has a parent with a rect. The last condition passes the rect on to all objects below.
        const bool placesRect = std::any_of(element.attributes_begin(), element.attributes_end(),
                                            [](auto attribute) { return IsOneOf(kRectAttributes, attribute.name()); });
        const bool isCanvas = std::string_view(element.name()) == "Canvas" || element.find_child([](auto child) {
            return std::string_view(child.name()) == "Canvas" && !child.attribute("name");
        });
        if (placesRect || isCanvas || (parent && parent->Host().RawComponent<RectTransform>()))
            SetUpRect(element, *object.AddComponent<RectTransform>());
    }

    void SetUpRect(pugi::xml_node element, RectTransform& rect) {
        constexpr float kDefaultSize = 100;
        // An anchor that is not in the table is read as four numbers: min x, min y, max x, max y.
        const std::string_view anchor = element.attribute("anchor").as_string("center");
        const auto named = std::ranges::find(kAnchors, anchor, &NamedAnchor::name);
        const bool isNamed = named != std::end(kAnchors);
        const Vec4 anchors = isNamed ? Vec4(named->min, named->max) : Read(element, "anchor", Vec4());
        const Vec2 min(anchors.x, anchors.y);
        const Vec2 max(anchors.z, anchors.w);
        // Holds 1 for a stretched axis and 0 for a fixed one, so that it can serve as a factor
        // below.
        const Vec2 stretched(glm::notEqual(min, max));

        // A named anchor brings its own pivot: "top-left" gives (0, 1) and "stretch" gives (0.5,
        // 0.5). Anchors given as numbers use the centre.
        const Vec2 pivot = Read(element, "pivot", isNamed ? (min + max) / 2.0f : Vec2(0.5f));
        // A fixed axis defaults to 100 and a stretched one to 0, meaning no difference from the
        // anchored span; "top-stretch" gives (0, 100).
        Vec2 size = Read(element, "size", (1.0f - stretched) * kDefaultSize);
        Vec2 position = Read(element, "pos", Vec2(0));
        const Vec4 inset = Read(element, "inset", Vec4(0));
        // An inset is written left, top, right, bottom, and counts only on stretched axes. With
        // "stretch" and "10 20 30 40", low is (10, 40) and high is (30, 20), so the size becomes
        // (-40, -60) and the position (10, 40) - (40, 60) * 0.5 = (-10, 10).
        const Vec2 low = Vec2(inset.x, inset.w) * stretched;
        const Vec2 high = Vec2(inset.z, inset.y) * stretched;
        size -= low + high;
        position += low - (low + high) * pivot;

        const auto set = [&](std::string_view field, Vec2 value) {
            rect.Type().FindField(field)->parse(rect, fmt::format("{} {}", value.x, value.y), *this);
        };
        set("anchorMin", min);
        set("anchorMax", max);
        set("pivot", pivot);
        set("sizeDelta", size);
        // When only "position" is given, it decides the place, and writing the anchored position
        // would compete with it.
        if (element.attribute("pos") || !element.attribute("position")) set("anchoredPosition", position);
    }

    void SetFields(const Part& part) {
        // Object references in the fields of this component are resolved from its own object.
        referrer = &part.component->Host().RawTransform();
        for (const pugi::xml_attribute attribute : part.element.attributes()) {
            const std::string_view name = attribute.name();
            if (name == kPlace) continue;
            if (part.isObject && (IsOneOf(kObjectAttributes, name) || IsOneOf(kRectAttributes, name))) continue;
            const FieldInfo* field = part.component->Type().FindField(name);
            if (!field)
                throw LayoutError(part.element, fmt::format("{} has no field \"{}\"", part.element.name(), name));
            const std::string_view text = attribute.value();
            // A doubled sign stands for a literal one: "@@home" reaches the parser as "@home".
            Explain(part.element, name,
                    [&] { field->parse(*part.component, text.substr(text.starts_with("@@") ? 1 : 0), *this); });
        }
    }

    static void Explain(pugi::xml_node element, std::string_view attribute, FunctionRef<void()> read) {
        try {
            read();
        } catch (const std::exception& error) {
            throw LayoutError(element, fmt::format("{}: {}", attribute, error.what()));
        }
    }

    Ref<Object> FindAsset(std::string_view text, const std::type_info& type) override {
        if (!text.starts_with('@')) throw std::invalid_argument(fmt::format("an asset is written \"@{}\"", text));
        return assets.Require(text.substr(1), AssetType(type));
    }

    Ref<Object> FindObject(std::string_view text) override {
        if (text.starts_with('@')) return FindAsset(text, typeid(SceneObject));
        // Leading "." and ".." only choose where the search starts, each ".." climbing one parent;
        // a path made of nothing else names that object itself.
        std::vector<std::string> names = Strings::Words(text, "/");
        const Transform* scope = referrer;
        for (; scope && !names.empty() && (names[0] == "." || names[0] == ".."); names.erase(names.begin())) {
            if (names[0] == "..") scope = scope->RawParent();
        }
        // The search widens step by step: first below the scope, then the scope itself, then the
        // same from its parent. A match near the referrer thus wins over one farther away, and it
        // throws only after the root has been tried.
        for (; scope; scope = scope->RawParent()) {
            if (const Transform* found = names.empty() ? scope : FindBelow(*scope, names)) return &found->Host();
            if (PathEndsWith(*scope, names)) return &scope->Host();
        }
        throw std::invalid_argument(fmt::format("no object is called \"{}\"", text));
    }

    // Among the objects with the last name, takes the shallowest one below the scope whose path
    // fits. Two at that same depth are ambiguous and throw, while deeper ones do not matter. The
    // earlier names of the path may be matched by the scope or its parents.
    const Transform* FindBelow(const Transform& scope, const std::vector<std::string>& names) const {
        std::multimap<int, const Transform*> byDepth;
        for (auto [item, end] = objects.equal_range(names.back()); item != end; ++item) {
            const int depth = DepthBelow(scope, *item->second);
            if (depth > 0 && PathEndsWith(*item->second, names)) byDepth.emplace(depth, item->second);
        }
        if (byDepth.empty()) return nullptr;
        if (byDepth.count(byDepth.begin()->first) > 1)
            throw std::invalid_argument(fmt::format("several objects are called \"{}\"", Strings::Join(names, "/")));
        return byDepth.begin()->second;
    }

    AssetLibrary& assets;
    std::vector<Part> parts;
    std::multimap<std::string, const Transform*> objects;
    // Stays null until SetFields runs, so no object can be found by name while the tree is being
    // made.
    const Transform* referrer = nullptr;
};

}  // namespace

Ref<SceneObject> BuildLayout(std::string_view xml, AssetLibrary& assets) {
    pugi::xml_document document;
    if (const auto result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
        !result)
        throw std::runtime_error(fmt::format("The layout is damaged: {}", result.description()));
    const pugi::xml_node element = document.document_element();
    Ref<SceneObject> root = SceneObject::CreateTemplate(element.attribute("name").as_string(element.name()));
    try {
        LayoutBuilder(assets).Build(element, *root);
    } catch (...) {
        // Every object made so far hangs below the root, so the unfinished tree goes with it.
        DestroyNow(root);
        throw;
    }
    return root;
}

}  // namespace Kiln
