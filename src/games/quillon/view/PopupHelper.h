#pragma once

#include "games/quillon/view/MonoSingle.h"
#include "games/quillon/view/SubPopupBaseView.h"

namespace QuillonApp {

/// Where screens ask for popups. `T` is the content, and `data` its request, as a value or shared. Nothing opens once
/// the game's teardown has begun.
///
///     PopupHelper::Ins()->Show<GamePausePopup>(GamePausePopupData());
class PopupHelper : public MonoSingle<PopupHelper> {
public:
    template <std::derived_from<SubPopupBaseView> T, class Data>
    Ref<T> Show(Data data) {
        return Show(ComponentType::Of<T>(), Shared(std::move(data))).template As<T>();
    }
    template <std::derived_from<SubPopupBaseView> T, class Data>
    Ref<T> ShowLevelEndView(Data data) {
        return ShowLevelEndView(ComponentType::Of<T>(), Shared(std::move(data))).template As<T>();
    }
    template <std::derived_from<SubPopupBaseView> T, class Data>
    Ref<T> ShowFreeBox(Data data) {
        return ShowFreeBox(ComponentType::Of<T>(), Shared(std::move(data))).template As<T>();
    }

    /// These only hide the page: its content is neither closed nor returned.
    void Close();
    void CloseLevelEndView();
    void CloseFreeBox();

    /// Destroys the shared container.
    void RemoveFromParent();

private:
    template <class Data>
    static auto Shared(Data data) {
        if constexpr (requires { data.use_count(); })
            return data;
        else
            return std::make_shared<Data>(std::move(data));
    }

    Ref<SubPopupBaseView> Show(const ComponentType& type, const std::shared_ptr<PopupData>& data);
    Ref<SubPopupBaseView> ShowLevelEndView(const ComponentType& type, const std::shared_ptr<PopupData>& data);
    Ref<SubPopupBaseView> ShowFreeBox(const ComponentType& type, const std::shared_ptr<PopupFreeData>& data);
};

}  // namespace QuillonApp
