/*
 * Puts downloaded textures into images and portraits, and draws nickname textures. Each load notes
 * the wanted address on its object, shows the cached texture or none, and on a miss turns to a
 * download. Plain pictures go through DownloadWithRetries and end in OnPictureLoaded; portraits
 * and list pictures go through the queue. List cells are not filled on arrival: an event makes
 * their list ask again, and the cache then has the texture. Since images are reused while
 * downloads run, code that fills one on arrival must check Wants first.
 */
#include "games/quillon/postcards/ImageLoaderHelper.h"

#include "framework/extensions/DebugManager.h"
#include "framework/http/DownloadCollection.h"
#include "framework/http/QueuedHttpManager.h"
#include "games/quillon/postcards/TextRenderToTexture.h"
#include "games/quillon/view/ScreenEvents.h"
#include "platform/base/Guard.h"
#include "platform/engine/render/Texture.h"
#include "platform/net/Url.h"
#include "platform/toolkit/UiRoot.h"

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

// Asked when a download arrives. The behaviour is used without a null check, so Want must have run
// on the object before.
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

PictureSize PortraitSizeOf(const UiComponent& portrait) {
    return ImageLoaderHelper::DrawnSizeOf(*portrait.GetChild("portraitImage"));
}

/// Hands the texture, or none, to `done`, and destroys it when the loader is gone by then.
void DownloadQueued(const std::string& url, PictureSize drawn, const Delegate<void(const Ref<Texture>&)>& done) {
    QueuedHttpManager::Instance()->DownloadImage(
        url,
        [done](bool, const Ref<Texture>& texture, const std::string&, const std::any&) {
            done ? done(texture) : DestroyNow(texture);
        },
        {.drawn = drawn});
}

/// Likewise, outside the queue and with retries.
void DownloadWithRetries(const std::string& url, PictureSize drawn, const RequestUse& use,
                         const Delegate<void(const Ref<Texture>&)>& done) {
    using Downloads = DownloadCollection;
    const auto finish = [done](const Downloads::CollectionPtr& group) {
        // The delegate is tested first, so a texture that arrives for a loader that is gone is
        // cleared with its group. A failed download also clears the group, and hands on null.
        const bool arrived = done && group && group->IsAllSuccess(false);
        if (group && !arrived) group->Clear();
        done(arrived ? group->GetFile<Texture>(0) : nullptr);
    };
    const auto item = std::make_shared<Downloads::DownloadData>(url, Downloads::EFileType::Texture2D);
    item->DrawnSize = drawn;
    item->Use = use;
    Downloads::Instance()->DownloadParallel(finish, {item}, 1, nullptr, kPictureAttempts);
}

}  // namespace

template <class Waiting>
Waiting* ImageLoaderHelper::Downloads<Waiting>::Joinable(const std::string& url, PictureSize drawn) {
    // One address can be in flight at several sizes, hence the range. With 200x200 under way a
    // request for 100x100 can join, while one for 400x400 needs a download of its own.
    for (auto [download, end] = downloads.equal_range(url); download != end; ++download) {
        if (download->second.first.Covers(drawn)) return &download->second.second;
    }
    return nullptr;
}

template <class Waiting>
Waiting& ImageLoaderHelper::Downloads<Waiting>::Add(const std::string& url, PictureSize drawn) {
    // The reference points into the multimap, so it stays valid while other downloads are added,
    // until this entry is taken or cleared.
    return downloads.emplace(url, std::pair(drawn, Waiting()))->second.second;
}

template <class Waiting>
std::optional<Waiting> ImageLoaderHelper::Downloads<Waiting>::Take(const std::string& url, PictureSize drawn) {
    for (auto [download, end] = downloads.equal_range(url); download != end; ++download) {
        // Unlike in Joinable the size must match exactly: it is the one the download was started
        // with, and another size of the same address may still be under way.
        if (download->second.first != drawn) continue;
        Waiting waiting = std::move(download->second.second);
        downloads.erase(download);
        return waiting;
    }
    return std::nullopt;
}

PictureSize ImageLoaderHelper::DrawnSizeOf(const UiObject& image) {
    Vec2 scale(1);
    // The scales of the image and its parents are multiplied before the limit of one applies, so
    // an image at scale 2 under a parent at 0.5 counts as 1. With a size of 100x50 and 1.5 pixels
    // per unit that gives 150x75. The absolute value lets a mirrored image, with a scale of -1,
    // keep its size.
    for (const UiObject* object = &image; object; object = object->Parent().Get()) scale *= glm::abs(object->Scale());
    const Ref<UiRoot> root = UiRoot::IfCreated();
    const Vec2 pixels = image.Size() * glm::max(scale, Vec2(1)) * (root ? root->PixelsPerUnit() : 1.0f);
    return {static_cast<int>(std::ceil(pixels.x)), static_cast<int>(std::ceil(pixels.y))};
}

void ImageLoaderHelper::LoadPicture(const Ref<UiImage>& graph, const std::string& url, EndAction endAct,
                                    const RequestUse& use) {
    const PictureSize drawn = DrawnSizeOf(*graph);
    const Ref<Texture> cached = pictures.Find(url, drawn);
    // Noted even when the picture is cached, so that an older download for another address no
    // longer matches when it arrives.
    Want(graph, url);
    ShowTexture(graph, cached);
    if (cached) return endAct(true);

    LoadGImageData* joined = loadingPicCache.Joinable(url, drawn);
    LoadGImageData& waiting = joined ? *joined : loadingPicCache.Add(url, drawn);
    // The image and callback are entered before the download starts, so that OnPictureLoaded finds
    // them however early it runs. A joined request stops after this, as the download under way
    // will serve it.
    waiting.images.push_back(graph);
    waiting.endAct.push_back(std::move(endAct));
    if (joined) return;
    DownloadWithRetries(url, drawn, use, {this, [this, url, drawn](const Ref<Texture>& texture) {
                                              OnPictureLoaded(url, drawn, texture);
                                          }});
}

void ImageLoaderHelper::OnPictureLoaded(const std::string& url, PictureSize drawn, const Ref<Texture>& texture) {
    const std::optional<LoadGImageData> waiting = loadingPicCache.Take(url, drawn);
    // Nobody waits when ClearNicknamePictures has emptied the entries meanwhile; the late texture
    // is then destroyed instead of cached.
    if (!waiting) return DestroyNow(texture);

    if (!texture) DebugManager::Log("下载图片" + LoggedAddress(url) + "失败");
    const Ref<Texture> kept = pictures.Keep(url, texture, drawn);
    const UiPicture shown = kept ? UiPicture::Of(kept) : UiPicture();
    for (const Ref<UiImage>& image : waiting->images) {
        // An image that has since been asked for another address is left alone, but its callback
        // below still runs with this download's result.
        if (!Wants(image, url)) continue;
        image->SetPicture(shown);
        image->SetVisible(static_cast<bool>(kept));
    }
    const bool isSuccess = static_cast<bool>(kept);
    // The entry was taken out above, so a callback may ask for the same address again without
    // changing the list being walked.
    for (const EndAction& endAct : waiting->endAct) Guard("ImageLoaderHelper::LoadPicture", [&] { endAct(isSuccess); });
}

void ImageLoaderHelper::LoadPortrait(const Ref<UiComponent>& portrait, const std::string& url) {
    DebugManager::LogGreen("下载头像的地址为" + LoggedAddress(url));
    const PictureSize drawn = PortraitSizeOf(*portrait);
    const Ref<Texture> cached = portraitDic.textures.Find(url, drawn);
    Want(portrait, url);
    ShowPortrait(portrait, cached, !cached);
    if (cached) return;

    // Each miss queues a download of its own, since this method enters nothing in
    // portraitDic.loading. The texture is kept even when the portrait wants another address by
    // then.
    DownloadQueued(url, drawn, {this, [this, portrait, url, drawn](const Ref<Texture>& texture) {
                                    const Ref<Texture> kept = portraitDic.textures.Keep(url, texture, drawn);
                                    if (Wants(portrait, url)) ShowPortrait(portrait, kept, false);
                                }});
}

void ImageLoaderHelper::LoadScrollListPicture(const Ref<UiImage>& graph, const std::string& url, int src) {
    const PictureSize drawn = DrawnSizeOf(*graph);
    const Ref<Texture> cached = scrollListImageDic.textures.Find(url, drawn);
    Want(graph, url);
    ShowTexture(graph, cached);
    if (!cached) RequestForList(&ImageLoaderHelper::scrollListImageDic, url, drawn, src);
}

void ImageLoaderHelper::LoadScrollListPortrait(const Ref<UiComponent>& portrait, const std::string& url, int src) {
    const PictureSize drawn = PortraitSizeOf(*portrait);
    const Ref<Texture> cached = portraitDic.textures.Find(url, drawn);
    Want(portrait, url);
    ShowPortrait(portrait, cached, !cached);
    if (!cached) RequestForList(&ImageLoaderHelper::portraitDic, url, drawn, src);
}

// The cache comes as a pointer to member, so that one method serves both list pictures and
// portraits.
void ImageLoaderHelper::RequestForList(ListCache ImageLoaderHelper::* cache, const std::string& url, PictureSize drawn,
                                       int src) {
    if (url.empty()) return;
    // A set, so that a list is told once however many of its cells ask: five cells with the same
    // src lead to one event.
    if (std::set<int>* sources = (this->*cache).loading.Joinable(url, drawn)) {
        sources->insert(src);
        return;
    }
    (this->*cache).loading.Add(url, drawn).insert(src);

    DownloadQueued(url, drawn, {this, [this, cache, url, drawn](const Ref<Texture>& texture) {
                                    const std::optional<std::set<int>> asked = (this->*cache).loading.Take(url, drawn);
                                    // Keep runs first, so the texture is cached even when nobody
                                    // is noted for it. On failure no event goes out, but the entry
                                    // is already gone, so the next request from a cell starts a
                                    // new download.
                                    if (!(this->*cache).textures.Keep(url, texture, drawn) || !asked) return;
                                    for (const int source : *asked)
                                        DataEventListener::Hander()->Sender(RefreshPostcardPicture{.source = source});
                                }});
    QueuedHttpManager::Instance()->ProcessingFirstByUrl({url});
}

void ImageLoaderHelper::RemoveScrollListPotrait(const Ref<UiComponent>& portrait) {
    // A download started by LoadPortrait finds the address changed on arrival and leaves the
    // portrait alone.
    Want(portrait, {});
}

void ImageLoaderHelper::GetNicknameScreenshot(const Ref<UiImage>& nicknamePic, const Ref<UiText>& nickname) {
    const Ref<NicknamePicture> drawn = nicknamePic->GetOrAddBehaviour<NicknamePicture>();
    // Compared by text alone: font size, colour and image size are read when the text changes or
    // there is no texture yet.
    if (drawn->texture && drawn->text == nickname->Text()) return;

    DestroyNow(drawn->texture);
    drawn->text = nickname->Text();
    if (const Ref<TextRenderToTexture> renderer = TextRenderToTexture::Instance()) {
        drawn->texture =
            renderer->GetTexture2DByText(drawn->text, nickname->FontSize(), nicknamePic->Size(), nickname->GetColor());
    }
    ShowTexture(nicknamePic, drawn->texture);
}

// Nickname textures are not touched, as each belongs to the NicknamePicture on its image. List
// downloads in flight stay noted, so their arrival fills the caches again and still refreshes the
// lists.
void ImageLoaderHelper::ClearNicknamePictures() {
    pictures.Clear();
    loadingPicCache.Clear();
    portraitDic.textures.Clear();
    scrollListImageDic.textures.Clear();
}

void ImageLoaderHelper::Dispose() {
    ClearNicknamePictures();
    MonoSingle::Dispose();
}

}  // namespace QuillonApp
