/*
 * Gathers a picture of the running scene from callbacks that other systems register. Nothing is
 * stored between calls: counters are read and objects listed at the moment of asking. Describe
 * writes the result as JSON, and VisibleObjects gives the same objects as values.
 */
#include "platform/engine/scene/Inspector.h"

#include <cmath>

#include "platform/base/Event.h"
#include "platform/base/Json.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/PerModule.h"
#include "platform/engine/scene/Scenes.h"

namespace Kiln {
namespace {

struct Sources {
    Event<void(std::vector<VisibleObject>&)> objects;
    OrderedMap<std::string, Delegate<double()>> counters;
};
PerModule<Sources> sources;

void Write(JsonWriter& writer, const VisibleObject& object) {
    writer.BeginObject().Key("path").Text(object.path).Key("text").Text(object.text).Key("rect").BeginArray();
    for (const float edge : {object.rect.x, object.rect.y, object.rect.width, object.rect.height}) {
        // Rounds to whole pixels, so 10.6 becomes 11. Infinity and NaN have no defined result in
        // `llround`, so they are written as 0.
        writer.Integer(std::isfinite(edge) ? std::llround(edge) : 0);
    }
    writer.EndArray().EndObject();
}

}  // namespace

void Inspector::AddSource(Delegate<void(std::vector<VisibleObject>&)> source) {
    sources->objects.Add(source);
}

void Inspector::AddCounter(std::string name, Delegate<double()> read) {
    // A name that is already there gets the new reader in place of the old one.
    sources->counters[name] = std::move(read);
}

std::vector<VisibleObject> Inspector::VisibleObjects() {
    std::vector<VisibleObject> objects;
    // The sources share this one list and append to it in turn.
    sources->objects.Raise(objects);
    return objects;
}

std::string Inspector::Describe(bool withObjects) {
    JsonWriter writer;
    writer.BeginObject().Key("scene").Text(Scenes::CurrentName()).Key("counters").BeginObject();
    for (const auto& [name, read] : sources->counters) writer.Key(name).Number(read());
    writer.EndObject();
    if (withObjects) {
        writer.Key("objects").BeginArray();
        for (const VisibleObject& object : VisibleObjects()) Write(writer, object);
        writer.EndArray();
    }
    return writer.EndObject().Take();
}

}  // namespace Kiln
