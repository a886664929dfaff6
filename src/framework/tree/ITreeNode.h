#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "platform/base/Ref.h"

namespace KavriFramework {

class AssetPackageManager;
class AudioManager;
class DownloadCollection;
class EventReportManager;
class EventTrackingManager;
class FrameTaskRunner;
class GlobalInputManager;
class HttpManager;
class HttpTaskManager;
class KavriHttp;
class MessageCenter;
class PlexorWebSocketHelper;
class PoolManager;
class ResManager;
class SaveDataManager;
class SceneManager;
class ServerTime;
class TaskManager;
class TimerManager;
class TreeNodeRoot;
class UIManager;

/// The dispose ranks of the root's managers; the lowest goes first.
struct EITreeNodeDisposeOrder {
    enum Rank : int {
        TimerManager = -200,
        GlobalInputManager = -150,
        AudioManager = -100,
        UIManager = 0,
        PlexorWebSocketHelper = 100,
        HttpManager = 150,
        KavriHttp = 151,
        TaskManager = 152,
        HttpTaskManager = 153,
        QueuedHttpManager = 154,
        PoolManager = 200,
        SceneManager = 250,
        ResManager = 300,
        AssetPackageManager = 350,
        SaveDataManager = 400,
        MessageCenter = 450,
        FrameTaskRunner = 1000,
        EventTrackingManager = 1001,
        EventReportManager = 1002,
        ServerTimeCalibration = 1003,
    };
};

/// The root's first direct child that is a `T`, created there on first use. Empty when there is no root, which
/// includes `OnDestroy` hooks at shutdown. On another thread than the main one it finds, but never creates.
template <class T>
Ref<T> RootManager();

/// A long-lived component in the object tree. Its life is `Init`, on a later frame `Run` (which calls `Ready`) once,
/// and `Dispose`, which takes its children first. Derive from `TreeNode<T>` or `TreeNodeMono`. Main thread only.
class ITreeNode {
public:
    /// 1, 2, 3... in order of issue; 0 until issued.
    int Id() const { return id; }
    virtual std::string NodeName() const = 0;
    std::string ToString() const { return NodeName(); }

    static Ref<TreeNodeRoot> Root();

    // Each accessor is a template so that only its callers need the manager's header, and so that it can name a
    // manager of a higher layer.
#define KAVRI_MANAGER_ACCESSOR(Manager) \
    template <class T = Manager>        \
    static Ref<T> Get##Manager() {      \
        return RootManager<T>();        \
    }
    KAVRI_MANAGER_ACCESSOR(TimerManager)
    KAVRI_MANAGER_ACCESSOR(GlobalInputManager)
    KAVRI_MANAGER_ACCESSOR(AudioManager)
    KAVRI_MANAGER_ACCESSOR(SceneManager)
    KAVRI_MANAGER_ACCESSOR(MessageCenter)
    KAVRI_MANAGER_ACCESSOR(SaveDataManager)
    KAVRI_MANAGER_ACCESSOR(UIManager)
    KAVRI_MANAGER_ACCESSOR(ResManager)
    KAVRI_MANAGER_ACCESSOR(AssetPackageManager)
    KAVRI_MANAGER_ACCESSOR(PoolManager)
    KAVRI_MANAGER_ACCESSOR(EventTrackingManager)
    KAVRI_MANAGER_ACCESSOR(EventReportManager)
    KAVRI_MANAGER_ACCESSOR(HttpManager)
    KAVRI_MANAGER_ACCESSOR(KavriHttp)
    KAVRI_MANAGER_ACCESSOR(HttpTaskManager)
    KAVRI_MANAGER_ACCESSOR(TaskManager)
    KAVRI_MANAGER_ACCESSOR(DownloadCollection)
    KAVRI_MANAGER_ACCESSOR(PlexorWebSocketHelper)
    KAVRI_MANAGER_ACCESSOR(FrameTaskRunner)
    KAVRI_MANAGER_ACCESSOR(ServerTime)
#undef KAVRI_MANAGER_ACCESSOR

    /// Whether a non-forced dispose detaches this node: false only for an attached node of a core manager's type.
    virtual bool IsDisposeRemoveParent() const;

    /// A node whose `Init` answers false stays attached, and never runs.
    virtual bool Init(const std::any& parameter);
    virtual bool Ready();
    virtual bool Run();
    /// `this` and its references stay valid until the frame ends.
    virtual bool Dispose(bool isForceClearAll);

    Ref<ITreeNode> Parent() const { return parentNode; }
    /// May hold dead entries. Copy it first where the loop's body may attach, detach or dispose.
    const std::vector<Ref<ITreeNode>>& ChildList() const { return childNodes; }
    /// Takes the child from its old parent. Refusals are logged.
    virtual bool AddChildNode(const Ref<ITreeNode>& child);
    virtual bool RemoveChildNode(const Ref<ITreeNode>& child);

    virtual const Owner& AsOwner() const = 0;
    const Liveness& GetLiveness() const { return AsOwner().GetLiveness(); }

    /// Set once `Init` has succeeded.
    bool IsInit = false;
    /// The rank among its siblings; see `EITreeNodeDisposeOrder`.
    int DisposeOrder = 0;

protected:
    ITreeNode() = default;
    virtual ~ITreeNode() = default;

private:
    friend struct TreeNodeLinks;

    int id = 0;
    Ref<ITreeNode> parentNode;
    std::vector<Ref<ITreeNode>> childNodes;
    std::vector<std::shared_ptr<ITreeNode>> ownedChildNodes;
};

}  // namespace KavriFramework
