/*
 * Keeps the table that turns a name into a component type: registering enters each type under its
 * short name and its dotted qualified name, and Find looks both up alike.
 */
#include "platform/engine/scene/ComponentType.h"

#include <map>

#include "platform/base/PerModule.h"

namespace Kiln {
namespace {

/// A short name that two types share maps to null.
PerModule<std::map<std::string, const ComponentType*, std::less<>>> typesByName;

}  // namespace

const ComponentType* ComponentType::Find(std::string_view name) {
    const auto found = typesByName->find(name);
    return found == typesByName->end() ? nullptr : found->second;
}

void ComponentType::Register(const ComponentType& type) {
    const auto [entry, isNew] = typesByName->try_emplace(type.Name(), &type);
    // Registering one type twice changes nothing here, but a second type with the same short name
    // blanks the entry, which Find then reports as null.
    if (!isNew && entry->second != &type) entry->second = nullptr;
    (*typesByName)[Strings::ReplaceAll(QualifiedTypeName(*type.info), "::", ".")] = &type;
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const FieldInfo& field : fields) {
        if (Strings::EqualsIgnoringCase(field.name, name)) return &field;
    }
    return nullptr;
}

}  // namespace Kiln
