#pragma once

#include <stdexcept>
#include <string>

#include "framework/extensions/DebugManager.h"
#include "lobby/Namespaces.h"
#include "platform/base/JsonRecord.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"

namespace AssetsLobbyCoreApp {

/// Reads a built-in JSON resource. One that is missing or unreadable is an error line and gives `T()`.
template <class T>
T LoadBuiltInRecord(const std::string& path) {
    T record{};
    DebugManager::Guarded("Load " + path + " error:", [&] {
        const Ref<TextAsset> file = Resources::Load<TextAsset>(path);
        if (!file) throw std::runtime_error("there is no such resource");
        record = FromJsonText<T>(file->Text());
    });
    return record;
}

}  // namespace AssetsLobbyCoreApp
