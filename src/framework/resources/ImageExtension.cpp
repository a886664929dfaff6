#include "framework/resources/ImageExtension.h"

#include "framework/resources/ResManager.h"
#include "platform/base/Log.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/canvas/RawImage.h"

namespace KavriFramework::MethodExtension {
namespace {

/// Owns the sprite that was made for the image beside it, which would otherwise keep its texture loaded for ever.
class MadeSprite final : public Component {
public:
    ~MadeSprite() override { Destroy(sprite); }
    void Replace(Ref<Sprite> made) { Destroy(std::exchange(sprite, std::move(made))); }

private:
    Ref<Sprite> sprite;
};

Ref<Texture> LoadPicture(const std::string& path, EnumResLoadType source) {
    Ref<Texture> texture = ResManager::Instance()->Load<Texture>(path, source);
    if (!texture) Log::Error("加载图片失败！" + path);
    return texture;
}

}  // namespace

bool UpdateImageSprite(const Ref<Image>& image, const std::string& path, EnumResLoadType source) {
    const Ref<Texture> texture = image ? LoadPicture(path, source) : nullptr;
    if (!texture) return false;
    const Ref<MadeSprite> owner = image->Host().GetOrAddComponent<MadeSprite>();
    const Ref<Sprite> sprite = Sprite::Of(texture);
    image->SetOverrideSprite(sprite);
    owner->Replace(sprite);
    return true;
}

bool UpdateImageRawSprite(const Ref<RawImage>& rawImage, const std::string& path, const std::string& materialPath,
                          EnumResLoadType source) {
    const Ref<Texture> texture = rawImage ? LoadPicture(path, source) : nullptr;
    if (!texture) return false;
    rawImage->SetTexture(texture);
    Ref<Material> material;
    if (!materialPath.empty()) {
        material = ResManager::Instance()->Load<Material>(materialPath, source);
        if (!material) {
            Log::Error("加载材质失败！" + materialPath);
            return false;
        }
    }
    rawImage->SetMaterial(material);
    return true;
}

}  // namespace KavriFramework::MethodExtension
