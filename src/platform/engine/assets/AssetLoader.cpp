/*
 * Maps each kind of asset to a decoder and supplies the built-in ones. A decoder turns bytes into
 * a factory, which AssetLibrary later calls with itself to build the object; image and sound
 * decoding sits in the first half, while creating objects and requiring other assets belongs in
 * the second. RegisterAssets has to run before the built-in kinds can load, since FindAssetDecoder
 * throws for a kind that is not in the table.
 */
#include "platform/engine/assets/AssetLoader.h"

#include <map>

#include <pugixml.hpp>

#include "platform/base/PerModule.h"
#include "platform/engine/assets/LayoutFile.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/text/Fonts.h"

namespace Kiln {
namespace {

constexpr std::string_view kDefaultFont = "Fonts/Default";

PerModule<std::map<std::string, AssetDecoder>> decoders;

AssetFactory DecodeText(const AssetInfo& info, std::string bytes) {
    // The factory moves its bytes into the new object, so it can be called only once. The texture,
    // sound and font factories below work the same way.
    return [name = info.Name(), bytes = std::move(bytes)](AssetLibrary&) mutable {
        return New<TextAsset>(name, std::move(bytes));
    };
}

/// A JPEG picture decodes quickly enough to wait until it is drawn, which some never are; its header is checked here.
AssetFactory DecodeTexture(const AssetInfo& info, std::string bytes) {
    if (JpegSize(bytes)) {
        return [name = info.Name(), bytes = std::move(bytes)](AssetLibrary&) mutable {
            const Ref<Texture> texture = Texture::FromJpegWhenDrawn(std::move(bytes));
            texture->SetName(name);
            return texture;
        };
    }
    return [name = info.Name(), pixels = DecodeImage(bytes)](AssetLibrary&) mutable {
        const Ref<Texture> texture = New<Texture>(std::move(pixels));
        texture->SetName(name);
        texture->MakeDrawOnly();
        return texture;
    };
}

AssetFactory DecodeClip(const AssetInfo& info, std::string bytes) {
    return [name = info.Name(), sound = DecodeSound(bytes)](AssetLibrary&) mutable {
        return AudioClip::Create(name, std::move(sound));
    };
}

template <class FontClass>
AssetFactory DecodeFont(const AssetInfo& info, std::string bytes) {
    return [name = info.Name(), bytes = std::move(bytes)](AssetLibrary&) mutable {
        return FontClass::FromBytes(name, std::move(bytes));
    };
}

/// The text holds the rectangle from the texture's top left, the border, the pivot and the pixels a unit.
Ref<Object> LoadSprite(const AssetInfo& info, const std::string& text, AssetLibrary& library) {
    // Four numbers for the rectangle, four for the border, two for the pivot and one for the
    // scale: 4 + 4 + 2 + 1 = 11. A word that is no number becomes -1, so the count still holds,
    // and among the first four the bounds check below refuses it.
    constexpr std::size_t kNumberCount = 11;
    std::vector<float> n;
    for (const std::string& word : Strings::Words(text))
        n.push_back(static_cast<float>(Strings::ParseDouble(word).value_or(-1)));
    if (n.size() != kNumberCount || info.needs.size() != 1) throw std::runtime_error("The sprite is damaged");

    // Require throws in place of giving null, so the size can be read without a check.
    const Ref<Texture> texture = library.Require(info.needs[0], AssetType::Of<Texture>()).As<Texture>();
    // The text measures y from the top, Rect from the bottom: in a texture 100 high, top 10 and
    // height 30 give y = 100 - 10 - 30 = 60.
    const Rect rect{n[0], texture->Size().y - n[1] - n[3], n[2], n[3]};
    const bool inside = n[0] >= 0 && n[1] >= 0 && n[2] >= 1 && n[3] >= 1 && n[0] + n[2] <= texture->Size().x &&
                        n[1] + n[3] <= texture->Size().y;
    if (!inside) throw std::runtime_error("The sprite lies outside its texture");
    const Ref<Sprite> sprite =
        New<Sprite>(texture, rect, Vec2(n[8], n[9]), n[10], SpriteBorder{n[4], n[5], n[6], n[7]});
    sprite->SetName(info.Name());
    return sprite;
}

// ParseField wants a resolver even for colours and vectors, which refer to nothing; this one
// answers null to both questions.
class NoReferences final : public ReferenceResolver {
    Ref<Object> FindObject(std::string_view) override { return nullptr; }
    Ref<Object> FindAsset(std::string_view, const std::type_info&) override { return nullptr; }
};

// Apart from "shader", the value's first character chooses the case: "@Images/Wall" requires the
// asset "Images/Wall" and sets it as the main texture whatever the attribute is called, "#" begins
// a colour, and the rest is read as a vector.
void SetMaterialProperty(Material& material, std::string_view name, std::string_view text, AssetLibrary& library) {
    NoReferences none;
    if (name == "shader") {
        const Shader* shader = Shader::Find(text);
        if (!shader) throw std::runtime_error("Unknown shader \"" + std::string(text) + "\"");
        material.SetShader(*shader);
    } else if (text.starts_with('@')) {
        material.SetMainTexture(library.Require(text.substr(1), AssetType::Of<Texture>()).As<Texture>());
    } else if (text.starts_with('#')) {
        Color color;
        ParseField(text, color, none);
        material.SetColor(name, color);
    } else {
        Vec4 vector;
        ParseField(text, vector, none);
        material.SetVector(name, vector);
    }
}

Ref<Object> LoadMaterial(const AssetInfo& info, const std::string& xml, AssetLibrary& library) {
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) throw std::runtime_error("The material is damaged");
    const Ref<Material> material = New<Material>();
    material->SetName(info.Name());
    try {
        for (const pugi::xml_attribute property : document.document_element().attributes())
            SetMaterialProperty(*material, property.name(), property.value(), library);
    } catch (...) {
        // A material that is only partly filled must not stay behind. The error goes on to
        // AssetLibrary::Make, which adds the address to it.
        DestroyNow(material);
        throw;
    }
    return material;
}

Ref<Object> LoadLayout(const AssetInfo&, const std::string& xml, AssetLibrary& library) {
    return BuildLayout(xml, library);
}

}  // namespace

// Wraps a one-step loader as a decoder whose first half only stores the bytes and a copy of the
// info. All the loader's work therefore happens when the factory is called, where it has the
// library and may require other assets.
void RegisterAssetLoader(std::string kind, AssetLoader loader) {
    RegisterAssetDecoder(std::move(kind), [loader](const AssetInfo& info, std::string bytes) -> AssetFactory {
        return [loader, info, bytes = std::move(bytes)](AssetLibrary& library) { return loader(info, bytes, library); };
    });
}

// A later registration for the same kind replaces the earlier one.
void RegisterAssetDecoder(std::string kind, AssetDecoder decoder) {
    (*decoders)[std::move(kind)] = std::move(decoder);
}

AssetDecoder FindAssetDecoder(const std::string& kind) {
    const auto found = decoders->find(kind);
    if (found == decoders->end()) throw std::runtime_error("Nothing loads assets of the kind \"" + kind + "\"");
    return found->second;
}

void RegisterAssets() {
    RegisterAssetDecoder("text", DecodeText);
    RegisterAssetDecoder("texture", DecodeTexture);
    RegisterAssetDecoder("sound", DecodeClip);
    RegisterAssetDecoder("font", DecodeFont<Font>);
    RegisterAssetDecoder("emoji", DecodeFont<SpriteAsset>);
    RegisterAssetLoader("sprite", LoadSprite);
    RegisterAssetLoader("material", LoadMaterial);
    RegisterAssetLoader("template", LoadLayout);
    RegisterAssetLoader("scene", LoadLayout);
    // The default font is given as a function, so that its asset need not be loaded while the
    // kinds are being registered.
    Fonts::SetDefaultLoader([] { return Resources::Load<Font>(kDefaultFont); });
}

}  // namespace Kiln
