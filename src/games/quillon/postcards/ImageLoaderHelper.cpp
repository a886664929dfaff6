#include "games/quillon/postcards/ImageLoaderHelper.h"

#include "framework/extensions/DebugManager.h"
#include "framework/http/DownloadCollection.h"
#include "framework/http/QueuedHttpManager.h"
#include "games/quillon/postcards/TextRenderToTexture.h"
#include "games/quillon/view/ScreenEvents.h"
#include "platform/base/Guard.h"
#include "platform/engine/render/Texture.h"

namespace QuillonApp {
namespace {

constexpr int kPictureAttempts = 3;

/// The address that was last asked for the image or portrait that carries it.
struct WantedPicture final : Component {
    std::string url;
};

/// Owns the texture of a nickname picture.
struct NicknamePicture final : Component {
    void OnDestroy() override { DestroyNow(texture); }

    std::string text;
    Ref<Texture> texture;
};

void Want(const Ref<UiObject>& object, std::string url) {
    object->GetOrAddBehaviour<WantedPicture>()->url = std::move(url);
}

bool Wants(const Ref<UiObject>& object, const std::string& url) {
    return object && object->GetBehaviour<WantedPicture>()->url == url;
}

/// Without a texture the image is emptied and hidden.
void ShowTexture(const Ref<UiImage>& image, const Ref<Texture>& texture) {
    image->SetPicture(texture ? UiPicture::Of(texture) : UiPicture());
    image->SetVisible(static_cast<bool>(texture));
}

void ShowPortrait(const Ref<UiComponent>& portrait, const Ref<Texture>& texture, bool showPlaceholder) {
    portrait->GetChild("portraitShape")->SetVisible(showPlaceholder);
    ShowTexture(portrait->GetChild<UiImage>("portraitImage"), texture);
}

/// Hands the texture, or none, to `done`, and destroys it when the loader is gone by then.
void DownloadQueued(const std::string& url, const Delegate<void(const Ref<Texture>&)>& done) {
    QueuedHttpManager::Instance()->DownloadImage(
        url, [done](bool, const Ref<Texture>& texture, const std::string&, const std::any&) {
            done ? done(texture) : DestroyNow(texture);
        });
}

/// Likewise, outside the queue and with retries.
void DownloadWithRetries(const std::string& url, const Delegate<void(const Ref<Texture>&)>& done) {
    using Downloads = DownloadCollection;
    const auto finish = [done](const Downloads::CollectionPtr& group) {
        const bool arrived = done && group && group->IsAllSuccess(false);
        if (group && !arrived) group->Clear();
        done(arrived ? group->GetFile<Texture>(0) : nullptr);
    };
    Downloads::Instance()->DownloadParallel(
        finish, {std::make_shared<Downloads::DownloadData>(url, Downloads::EFileType::Texture2D)}, 1, nullptr,
        kPictureAttempts);
}

}  // namespace

Ref<Texture> ImageLoaderHelper::ListCache::Find(const std::string& url) const {
    const auto found = textures.find(url);
    return found == textures.end() ? nullptr : found->second;
}

Ref<Texture> ImageLoaderHelper::ListCache::Keep(const std::string& url, const Ref<Texture>& texture) {
    if (!texture) return Find(url);
    const auto [entry, isNew] = textures.emplace(url, texture);
    if (!isNew) DestroyNow(texture);
    return entry->second;
}

void ImageLoaderHelper::ListCache::Clear() {
    for (const auto& [url, texture] : std::exchange(textures, {})) DestroyNow(texture);
}

void ImageLoaderHelper::LoadPicture(const Ref<UiImage>& graph, const std::string& url, EndAction endAct) {
    LoadGImageData& entry = loadingPicCache[url];
    Want(graph, url);
    ShowTexture(graph, entry.tex);
    if (entry.tex) return endAct(true);

    entry.images.push_back(graph);
    entry.endAct.push_back(std::move(endAct));
    if (std::exchange(entry.isLoading, true)) return;
    DownloadWithRetries(url, {this, [this, url](const Ref<Texture>& texture) { OnPictureLoaded(url, texture); }});
}

void ImageLoaderHelper::OnPictureLoaded(const std::string& url, const Ref<Texture>& texture) {
    const auto found = loadingPicCache.find(url);
    if (found == loadingPicCache.end() || found->second.tex) return DestroyNow(texture);

    const LoadGImageData waiting = std::exchange(found->second, {});
    found->second.tex = texture;
    if (!texture) DebugManager::Log("下载图片" + url + "失败");
    for (const Ref<UiImage>& image : waiting.images) {
        if (Wants(image, url)) ShowTexture(image, texture);
    }
    const bool isSuccess = static_cast<bool>(texture);
    for (const EndAction& endAct : waiting.endAct) Guard("ImageLoaderHelper::LoadPicture", [&] { endAct(isSuccess); });
}

void ImageLoaderHelper::LoadPortrait(const Ref<UiComponent>& portrait, const std::string& url) {
    DebugManager::LogGreen("下载头像的地址为" + url);
    const Ref<Texture> cached = portraitDic.Find(url);
    Want(portrait, url);
    ShowPortrait(portrait, cached, !cached);
    if (cached) return;

    DownloadQueued(url, {this, [this, portrait, url](const Ref<Texture>& texture) {
                             const Ref<Texture> kept = portraitDic.Keep(url, texture);
                             if (Wants(portrait, url)) ShowPortrait(portrait, kept, false);
                         }});
}

void ImageLoaderHelper::LoadScrollListPicture(const Ref<UiImage>& graph, const std::string& url, int src) {
    const Ref<Texture> cached = scrollListImageDic.Find(url);
    Want(graph, url);
    ShowTexture(graph, cached);
    if (!cached) RequestForList(&ImageLoaderHelper::scrollListImageDic, url, src);
}

void ImageLoaderHelper::LoadScrollListPortrait(const Ref<UiComponent>& portrait, const std::string& url, int src) {
    const Ref<Texture> cached = portraitDic.Find(url);
    Want(portrait, url);
    ShowPortrait(portrait, cached, !cached);
    if (!cached) RequestForList(&ImageLoaderHelper::portraitDic, url, src);
}

void ImageLoaderHelper::RequestForList(ListCache ImageLoaderHelper::* cache, const std::string& url, int src) {
    if (url.empty()) return;
    const auto [entry, isNew] = (this->*cache).loading.try_emplace(url);
    entry->second.insert(src);
    if (!isNew) return;

    DownloadQueued(url, {this, [this, cache, url](const Ref<Texture>& texture) {
                             const auto asked = (this->*cache).loading.extract(url);
                             if (!(this->*cache).Keep(url, texture)) return;
                             for (const int source : asked.mapped())
                                 DataEventListener::Hander()->Sender(RefreshPostcardPicture{.source = source});
                         }});
    QueuedHttpManager::Instance()->ProcessingFirstByUrl({url});
}

void ImageLoaderHelper::RemoveScrollListPotrait(const Ref<UiComponent>& portrait) {
    Want(portrait, {});
}

void ImageLoaderHelper::GetNicknameScreenshot(const Ref<UiImage>& nicknamePic, const Ref<UiText>& nickname) {
    const Ref<NicknamePicture> drawn = nicknamePic->GetOrAddBehaviour<NicknamePicture>();
    if (drawn->texture && drawn->text == nickname->Text()) return;

    DestroyNow(drawn->texture);
    drawn->text = nickname->Text();
    if (const Ref<TextRenderToTexture> renderer = TextRenderToTexture::Instance()) {
        drawn->texture =
            renderer->GetTexture2DByText(drawn->text, nickname->FontSize(), nicknamePic->Size(), nickname->GetColor());
    }
    ShowTexture(nicknamePic, drawn->texture);
}

void ImageLoaderHelper::ClearNicknamePictures() {
    for (const auto& [url, entry] : std::exchange(loadingPicCache, {})) DestroyNow(entry.tex);
    portraitDic.Clear();
    scrollListImageDic.Clear();
}

void ImageLoaderHelper::Dispose() {
    ClearNicknamePictures();
    MonoSingle::Dispose();
}

}  // namespace QuillonApp
