// Where a point will rest once the transitions that move it or a component around it have ended.

#include <algorithm>
#include <vector>

#include "platform/toolkit/UiAttributes.h"
#include "platform/toolkit/UiComponent.h"
#include "platform/toolkit/UiGroup.h"
#include "platform/toolkit/UiTransition.h"

namespace Kiln {

/// Copies of the placements of an object, of the components around it and of the groups that shift any of them, which
/// take the values that transitions will write as their objects would: by the same rules, and following their parents
/// as the objects do. The objects themselves are only read.
class UiObject::RestingPlaces {
public:
    explicit RestingPlaces(const UiObject& object) {
        for (const UiObject* outer = &object; outer; outer = outer->parent) {
            chain.push_back(outer);
            for (const UiObject* shifting = outer; shifting; shifting = shifting->group.Get()) {
                if (!Find(*shifting)) places.push_back({shifting, shifting->placement});
            }
        }
    }

    /// The components around the object, itself first, the root last.
    const std::vector<const UiObject*>& Chain() const { return chain; }

    /// Ignores what moves none of them.
    void Heed(const UiObject& target, const UiAttribute& attribute, const UiValue& value) {
        UiPlacement* rest = Find(target);
        if (!rest || !attribute.place) return;
        UiPlacement changed = *rest;
        attribute.place(changed, value);
        const Vec2 asked = std::exchange(changed.size, rest->size);
        const bool repinned =
            changed.pins != rest->pins || changed.pivot != rest->pivot || changed.pivotIsOrigin != rest->pivotIsOrigin;
        *rest = changed;
        Resize(target, asked);
        if (repinned) ApplyPins(target);
    }

    Vec2 LocalToRoot(Vec2 local) const {
        UiMatrix toRoot = BoxToParent(*chain.back());
        for (auto outer = chain.rbegin() + 1; outer < chain.rend(); ++outer)
            toRoot = toRoot * UiMatrix::Translation((*outer)->parent->ContentShift()) * BoxToParent(**outer);
        return toRoot.Apply(local + At(*chain.front()).OriginInBox());
    }

private:
    struct Place {
        const UiObject* object;
        UiPlacement placement;
    };

    UiPlacement* Find(const UiObject& object) {
        const auto found = std::ranges::find(places, &object, &Place::object);
        return found == places.end() ? nullptr : &found->placement;
    }
    const UiPlacement& At(const UiObject& object) const {
        return std::ranges::find(places, &object, &Place::object)->placement;
    }

    std::optional<Vec2> ParentSize(const UiObject& object) const {
        return object.parent ? std::optional(At(*object.parent).size) : std::nullopt;
    }

    // These three do what the object's methods of the same names do, on the copies.

    void Resize(const UiObject& object, Vec2 wanted) {
        if (!Find(object)->Resize(wanted, ParentSize(object))) return;
        for (const Place& inside : places) {
            if (inside.object->parent == &object) FollowParent(*inside.object);
        }
        ApplyPins(object);
    }

    void ApplyPins(const UiObject& object) {
        UiPlacement& rest = *Find(object);
        if (!object.parent || !rest.IsPinned()) return;
        Resize(object, rest.size);
        rest.PlaceCorner(rest.PinnedCorner(At(*object.parent).size));
    }

    void FollowParent(const UiObject& object) {
        UiPlacement& rest = *Find(object);
        if (rest.centred && object.parent) rest.PlaceCorner(rest.CentredCorner(At(*object.parent).size));
        ApplyPins(object);
    }

    UiMatrix BoxToParent(const UiObject& object) const {
        Vec2 shift{0};
        for (const UiObject* outer = object.group.Get(); outer; outer = outer->group.Get())
            shift += At(*outer).position + At(*outer).offset;
        return At(object).BoxToParent(shift);
    }

    std::vector<const UiObject*> chain;
    std::vector<Place> places;  ///< A handful, so a search is quicker than a map.
};

Vec2 UiObject::LocalToRootAtRest(Vec2 local) const {
    RestingPlaces rests(*this);
    std::vector<Ref<UiTransition>> playing;
    for (const UiObject* outer : rests.Chain()) {
        if (const auto* component = dynamic_cast<const UiComponent*>(outer))
            playing.insert(playing.end(), component->transitions.begin(), component->transitions.end());
    }
    UiTransition::Foresee(playing, [&](const UiObject& target, const UiAttribute& attribute, const UiValue& value) {
        rests.Heed(target, attribute, value);
    });
    return rests.LocalToRoot(local);
}

}  // namespace Kiln
