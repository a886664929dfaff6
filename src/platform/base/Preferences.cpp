/*
 * Keeps string pairs in one map and mirrors them to a JSON file. Creating the store reads that
 * file, so later reads are answered from memory. Numbers are kept as text: the typed setters
 * format them and the typed getters parse them back. Changes mark the store as changed, and Save
 * writes the whole map while that mark is set.
 */
#include "platform/base/Preferences.h"

#include <map>

#include <fmt/format.h>

#include "platform/base/Guard.h"
#include "platform/base/JsonRecord.h"
#include "platform/base/PerModule.h"
#include "platform/base/Runtime.h"

namespace Kiln {
namespace {

using Values = std::map<std::string, std::string>;

struct Store {
    Store() {
        Guard("Preferences", [&] { Files::RemoveAbandonedWrites(file.parent_path()); });
        if (!Files::Exists(file)) return;
        Guard("Preferences", [&] { values = FromJsonText<Values>(Files::Read(file)); });
    }

    // Declared as a member with an initializer because the constructor body already uses it.
    Path file = Runtime::Options().persistentFolder / "preferences.json";
    Values values;
    bool changed = false;
};
PerModule<Store> store;

}  // namespace

bool Preferences::HasKey(const std::string& key) {
    return store->values.contains(key);
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    return HasKey(key) ? store->values.at(key) : fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) {
    // "12" gives 12, but "12.5" or a missing key gives the fallback.
    return Strings::ParseInt(GetString(key)).value_or(fallback);
}

float Preferences::GetFloat(const std::string& key, float fallback) {
    return static_cast<float>(Strings::ParseDouble(GetString(key)).value_or(fallback));
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    store->values[key] = value;
    store->changed = true;
}

void Preferences::SetInt(const std::string& key, int value) {
    SetString(key, std::to_string(value));
}

void Preferences::SetFloat(const std::string& key, float value) {
    SetString(key, fmt::format("{}", value));
}

void Preferences::DeleteKey(const std::string& key) {
    store->changed |= store->values.erase(key) > 0;
}

void Preferences::DeleteAll() {
    store->values.clear();
    store->changed = true;
}

bool Preferences::Save() {
    // IfCreated keeps a save from creating the store, and so reading the file, when nothing has
    // used it.
    if (!store.IfCreated() || !store->changed) return true;
    // A failed write leaves the mark set, so the next call tries again.
    store->changed = !Guard("Preferences::Save()", [] { Files::Write(store->file, ToJsonText(store->values)); });
    return !store->changed;
}

}  // namespace Kiln
