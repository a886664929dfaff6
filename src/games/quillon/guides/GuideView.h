#pragma once

#include "games/quillon/guides/GuideSubView.h"
#include "games/quillon/view/PageHelper.h"

namespace QuillonApp {

/// The page that holds a guide. Open it with `PageHelper::GuideShow`.
class GuideView : public ViewBevhaviour {
public:
    void OnCreate() override;

    /// Does not close a content that is showing.
    template <std::derived_from<GuideSubView> T>
    Ref<T> Show(const GuideData& data) {
        const Ref<T> content = ViewImpl::CreateRootImpl<T>(AddContent(data), "Guide_" + data.ComponentName);
        content->SetData(data);
        return content;
    }

    void Close();

private:
    Ref<UiObject> AddContent(const GuideData& data);

    Ref<UiObject> child;
};

}  // namespace QuillonApp
