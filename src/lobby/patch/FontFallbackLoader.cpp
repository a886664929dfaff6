#include "lobby/patch/FontFallbackLoader.h"

#include <algorithm>

#include "framework/extensions/DebugManager.h"
#include "platform/base/PerModule.h"
#include "platform/base/Strings.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/text/Fonts.h"
#include "platform/packages/Packages.h"

namespace AssetsLobbyCoreApp::FontFallbackLoader {
namespace {

constexpr const char* kPackage = "AssetsLobbyCorePackage";
constexpr const char* kMainFont = "Font_SourceHanSansCN-Medium";
constexpr const char* kFallbackList = "Config_FallbackFontConfig";
constexpr const char* emojiAssetPath = "EmojiAssetsVexo_emoji_pretty15";

PerModule<Ref<Font>> mainFont;

bool Lists(const std::vector<AssetInfo>& assets, const std::string& address) {
    return std::ranges::any_of(assets, [&](const AssetInfo& asset) { return asset.address == address; });
}

void RefreshAllTextLabels() {
    Fonts::RefreshAllTexts();
    DebugManager::Log("All text labels were refreshed");
}

void AddFallback(ContentPackage& package, const std::string& address, std::vector<Ref<Font>>& fallbacks) {
    const Ref<Font> font = package.LoadAssetSync<Font>(address)->Asset<Font>();
    if (!font) {
        DebugManager::LogError("Vexo 资源异常:" + Strings::Excerpt(address));
    } else if (std::ranges::find(fallbacks, font) != fallbacks.end()) {
        DebugManager::Log("字体已存在于 Fallback 列表: " + Strings::Excerpt(font->Name()));
    } else {
        fallbacks.push_back(font);
        DebugManager::Log("成功添加 Fallback 字体: " + Strings::Excerpt(font->Name()));
    }
}

std::vector<Ref<Font>> LoadFallbacks(ContentPackage& package, const std::string& list) {
    const std::vector<AssetInfo> fontAssets = package.GetAssetInfos("Vexo");
    std::vector<Ref<Font>> fallbacks;
    for (const std::string& line : Strings::Split(list, '\n')) {
        const std::string address(Strings::Trim(line));
        if (address.empty()) continue;
        if (Lists(fontAssets, address)) {
            AddFallback(package, address, fallbacks);
        } else {
            DebugManager::LogError("GetVexoAssetInfo is Null:" + Strings::Excerpt(address));
        }
    }
    return fallbacks;
}

}  // namespace

Task<> LoadAndSetGlobalFallbackFonts() {
    Fonts::SetFallbacks({});
    const Ref<ContentPackage> package = Packages::GetPackage(kPackage);
    if (!package) co_return;

    const auto loading = package->LoadAssetAsync<Font>(kMainFont);
    co_await loading;
    *mainFont = loading->Asset<Font>();

    const Ref<TextAsset> list = package->LoadAssetSync<TextAsset>(kFallbackList)->Asset<TextAsset>();
    if (!list) co_return DebugManager::LogError("Font configuration file is missing!");
    Fonts::SetFallbacks(LoadFallbacks(*package, list->Text()));
    DebugManager::Log("所有 Fallback 字体加载完成并添加到全局列表");
    RefreshAllTextLabels();
}

Task<> LoadAndSetDefaultSpriteAsset() {
    const Ref<ContentPackage> package = Packages::TryGetPackage(kPackage);
    if (!package || !Lists(package->GetAssetInfos("EmojiVexo"), emojiAssetPath)) {
        co_return DebugManager::LogError("加载 Sprite AssetInfo 失败");
    }
    const auto loading = package->LoadAssetSync(emojiAssetPath);
    if (!loading->Succeeded())
        co_return DebugManager::LogError(std::string("加载 Sprite Asset 失败：") + emojiAssetPath);
    const Ref<SpriteAsset> emoji = loading->Asset<SpriteAsset>();
    if (!emoji) co_return;

    Fonts::DefaultSpriteAsset()->SetFallbacks({emoji});
    DebugManager::Log("成功设置 defaultSpriteAsset 为 " + Strings::Excerpt(emoji->Name()));
    RefreshAllTextLabels();
}

Ref<Font> LoadMainFont() {
    return *mainFont;
}

void Clear() {
    const std::vector<Ref<Font>> fallbacks = Fonts::Fallbacks();
    Fonts::SetFallbacks({});
    for (const Ref<Font>& font : fallbacks) DestroyNow(font);
    const std::vector<Ref<SpriteAsset>> emoji = Fonts::DefaultSpriteAsset()->Fallbacks();
    Fonts::DefaultSpriteAsset()->SetFallbacks({});
    for (const Ref<SpriteAsset>& sprites : emoji) DestroyNow(sprites);
    DestroyNow(std::exchange(*mainFont, nullptr));
}

}  // namespace AssetsLobbyCoreApp::FontFallbackLoader
