#pragma once

#include "demos/Namespaces.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/scene/SceneObject.h"

namespace KilnDemos {

/// Makes a character set of a text: each code point once, in order of first occurrence.
class RemoveDuplicate final : public Component {
public:
    void GenerateNewWord();

    Ref<TextAsset> textAsset1;
    std::string goalText;

    KILN_FIELDS(RemoveDuplicate, Component, textAsset1, goalText)
};

}  // namespace KilnDemos
