#pragma once

#include <string>

#include "platform/base/Object.h"

namespace Kiln {

/// A file's content as it stands, whether text or bytes.
class TextAsset final : public Object {
public:
    TextAsset(std::string name, std::string text) : name(std::move(name)), text(std::move(text)) {}

    const std::string& Name() const { return name; }
    const std::string& Text() const { return text; }

private:
    std::string name;
    std::string text;
};

}  // namespace Kiln
