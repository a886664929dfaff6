#pragma once

#include <string>
#include <vector>

#include "framework/resources/EnumResLoadType.h"
#include "framework/tree/TreeNode.h"
#include "framework/ui/BaseUI.h"
#include "platform/base/OrderedMap.h"

namespace KavriFramework {

/// Opens, raises and closes pages by resource path, under a UI root that outlives scene loads. Opening is synchronous:
/// when it returns, `GetUI` finds the page. Main thread only.
class UIManager : public TreeNode<UIManager> {
public:
    using Paths = std::vector<std::string>;

    /// A canvas with a greater order keeps it when its page is opened or raised.
    static constexpr int kMaxStackedOrder = 19999;

    static Ref<UIManager> Instance() { return RootManager<UIManager>(); }

    bool Init(const std::any& parameter) override;
    /// Builds the UI root, or adopts the one that is there.
    virtual void Init();
    bool Dispose(bool isForceClearAll) override;

    /// A page that is open is raised, and hears `OnResetLoadReady`. Of several new pages the first ends on top.
    void OpenUI(bool isCloseOther, EnumResLoadType loadType, const Paths& uiFullPath, const UIParams& uiParams = {});
    void OpenUI(const std::string& uiFullPath, EnumResLoadType loadType, const UIParams& uiParams = {});
    void OpenUI(const std::string& uiFullPath, const UIParams& uiParams = {});
    void OpenUI(const Paths& uiFullPath);
    void OpenUICloseOthers(const std::string& uiFullPath, const UIParams& uiParams = {});
    void OpenUICloseOthers(const Paths& uiFullPath);

    /// Empty, after a gray log line, when the path is not open.
    template <class T = BaseUI>
    Ref<T> GetUI(const std::string& uiFullPath) const {
        return FindPage(uiFullPath).As<T>();
    }

    void CloseUI(const std::string& uiFullPath);
    void CloseUI(const Paths& uiFullPath);
    void CloseAllUI();
    /// Closes every page but `ui`.
    void CloseAllUIWithOutTargetCanvas(const Ref<BaseUI>& ui);
    void RemoveUIFrommDic(const Ref<BaseUI>& baseUI);
    void CloseUIHandle(const Ref<BaseUI>& sender, EnumObjectState newState, EnumObjectState oldState);

    /// Brings templates into the resource cache.
    void PreloadUI(const std::string& uiFullPath);
    void PreloadUI(const Paths& uiFullPath);

    /// Under the UI root, or else as `FindOtherCanvas`.
    Ref<SceneObject> FindCanvas(const std::string& path) const;
    /// The scene's object "Canvas", or what is at `path` under it.
    static Ref<SceneObject> FindOtherCanvas(const std::string& path);

    Ref<Camera> UiRootCamera() const { return uiCamera; }

private:
    /// A page that is waiting to be made.
    struct UIInfoData {
        std::string Name;
        Ref<BaseUI> ScriptType;
        EnumResLoadType LoadType;
        std::string Path;
        UIParams UIparames;
    };

    static EnumResLoadType _defineLoadType();
    Ref<BaseUI> FindPage(const std::string& uiFullPath) const;
    Ref<BaseUI> OpenPageAt(const std::string& uiFullPath) const;
    Paths OpenPaths() const;
    Task<> AsyncLoadData();
    void CreatePage(UIInfoData& info);
    void SetUpCanvas(Canvas& canvas);
    void BringToFront(Canvas& canvas);

    OrderedMap<std::string, Ref<BaseUI>> dicOpenUIs;
    std::vector<UIInfoData> stackOpenUIs;
    Ref<SceneObject> gameUIRoot;
    Ref<Camera> uiCamera;
    int _sortingOrder = 0;
};

}  // namespace KavriFramework
