#pragma once

#include <string>

#include "games/quillon/view/ViewBevhaviour.h"

namespace QuillonApp {

/// Asks for a content in the guide page. Positions in a request are in UI-root coordinates.
struct GuideData {
    explicit GuideData(std::string componentName) : ComponentName(std::move(componentName)) {}
    virtual ~GuideData() = default;

    Action CloseCall;
    std::string PackageName = "guide";
    std::string ComponentName;
};

/// Base of what the guide page shows. Contents are pooled: one is created once, and shown many times.
class GuideSubView : public ViewBevhaviour {
public:
    void OnCreate() override;
    void OnDisable() override;

    /// `data` is of the content's own kind of request.
    virtual void SetData(const GuideData& /*data*/) {}

    /// Runs `CloseCall`, then closes the guide page.
    void Close();

protected:
    Action CloseCall;
};

}  // namespace QuillonApp
