#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "games/quillon/view/MonoSingle.h"
#include "platform/toolkit/Ui.h"

namespace QuillonApp {

/// Downloads pictures and portraits, and keeps one texture for each address until `ClearNicknamePictures`. An image
/// only ever shows the address that was last asked for it.
///
/// A portrait is a component with the children "portraitShape", its placeholder, and "portraitImage".
class ImageLoaderHelper final : public MonoSingle<ImageLoaderHelper> {
public:
    using EndAction = Delegate<void(bool isSuccess)>;

    /// Hides the image until the picture is there. Callers of one address share one download. `endAct` runs once, and
    /// inside the call when the picture is cached.
    void LoadPicture(const Ref<UiImage>& graph, const std::string& url, EndAction endAct = nullptr);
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

private:
    struct LoadGImageData {
        std::vector<Ref<UiImage>> images;  ///< Those that wait.
        std::vector<EndAction> endAct;
        Ref<Texture> tex;
        bool isLoading = false;
    };

    struct ListCache {
        Ref<Texture> Find(const std::string& url) const;
        /// Gives the texture that stands for the address: an earlier one wins, since images may be showing it.
        Ref<Texture> Keep(const std::string& url, const Ref<Texture>& texture);
        void Clear();

        std::map<std::string, Ref<Texture>> textures;
        std::map<std::string, std::set<int>> loading;  ///< With the sources to tell.
    };

    void OnPictureLoaded(const std::string& url, const Ref<Texture>& texture);
    void RequestForList(ListCache ImageLoaderHelper::* cache, const std::string& url, int src);

    std::map<std::string, LoadGImageData> loadingPicCache;
    ListCache portraitDic;
    ListCache scrollListImageDic;
};

}  // namespace QuillonApp
