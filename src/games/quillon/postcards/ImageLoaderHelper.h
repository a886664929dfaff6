#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/http/HttpCommon.h"
#include "framework/resources/PictureCache.h"
#include "games/quillon/view/MonoSingle.h"
#include "platform/toolkit/Ui.h"

namespace QuillonApp {

/// Downloads pictures and portraits, and keeps one texture for each address and size until `ClearNicknamePictures`, or
/// until the pictures of every cache take more than their budget and nothing shows it. A picture is decoded for the
/// size that its image is drawn at; a later image that is drawn larger fetches it again. An image only ever shows the
/// address that was last asked for it.
///
/// A portrait is a component with the children "portraitShape", its placeholder, and "portraitImage".
class ImageLoaderHelper final : public MonoSingle<ImageLoaderHelper> {
public:
    using EndAction = Delegate<void(bool isSuccess)>;

    /// Hides the image until the picture is there. Callers of one address share one download. `endAct` runs once, and
    /// inside the call when the picture is cached.
    /// A card's picture is drawn up to the whole screen; a thumbnail is given `RequestUse::kListPicture`.
    void LoadPicture(const Ref<UiImage>& graph, const std::string& url, EndAction endAct = nullptr,
                     const RequestUse& use = RequestUse::kScreenPicture);
    void LoadPortrait(const Ref<UiComponent>& portrait, const std::string& url);

    /// For the cells of a list: these show only what is cached. Anything else goes to the front of the download queue,
    /// and its arrival sends `RefreshPostcardPicture` with `src`, on which the list asks again.
    void LoadScrollListPicture(const Ref<UiImage>& graph, const std::string& url, int src);
    void LoadScrollListPortrait(const Ref<UiComponent>& portrait, const std::string& url, int src);

    /// Forgets what was asked for the portrait, so that the caller can fill it.
    static void RemoveScrollListPotrait(const Ref<UiComponent>& portrait);

    /// Draws the field's text into the image. The texture lasts until the image gets another or is disposed.
    static void GetNicknameScreenshot(const Ref<UiImage>& nicknamePic, const Ref<UiText>& nickname);

    /// Destroys every cached texture. Those who wait for a plain picture are not called any more.
    void ClearNicknamePictures();

    void Dispose() override;

    /// The size in screen pixels at which the image shows a picture: its own, enlarged by the scales that it is drawn
    /// under. Scales below one are left out, since they mostly belong to an animation that is about to grow.
    static PictureSize DrawnSizeOf(const UiObject& image);

private:
    /// Downloads in flight, by address and the size asked for, with what waits for each.
    template <class Waiting>
    class Downloads {
    public:
        /// One that brings the address at least as large as `drawn`.
        Waiting* Joinable(const std::string& url, PictureSize drawn);
        Waiting& Add(const std::string& url, PictureSize drawn);
        std::optional<Waiting> Take(const std::string& url, PictureSize drawn);
        void Clear() { downloads.clear(); }

    private:
        std::multimap<std::string, std::pair<PictureSize, Waiting>> downloads;
    };

    struct LoadGImageData {
        std::vector<Ref<UiImage>> images;
        std::vector<EndAction> endAct;
    };

    struct ListCache {
        PictureCache textures;
        Downloads<std::set<int>> loading;  ///< With the sources to tell.
    };

    void OnPictureLoaded(const std::string& url, PictureSize drawn, const Ref<Texture>& texture);
    void RequestForList(ListCache ImageLoaderHelper::* cache, const std::string& url, PictureSize drawn, int src);

    PictureCache pictures;
    Downloads<LoadGImageData> loadingPicCache;
    ListCache portraitDic;
    ListCache scrollListImageDic;
};

}  // namespace QuillonApp
