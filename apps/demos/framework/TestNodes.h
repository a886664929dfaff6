#pragma once

#include "demos/Namespaces.h"
#include "framework/extensions/DebugManager.h"
#include "framework/http/DownloadCollection.h"
#include "framework/tree/TreeNodeMono.h"
#include "platform/base/PerModule.h"
#include "platform/engine/canvas/Image.h"
#include "platform/engine/render/Renderer.h"

namespace KilnDemos {

/// A scene-object node that logs each step of its life.
template <class T>
class LoggingNode : public TreeNodeMonoSingleton<T> {
public:
    bool Init(const std::any& parameter) override {
        LogStep("Init");
        if (!TreeNodeMono::Init(parameter)) return false;
        this->DisposeOrder = kDisposeOrder;
        return true;
    }

    bool Ready() override {
        LogStep("Ready");
        return TreeNodeMono::Ready();
    }

    bool Run() override {
        if (!TreeNodeMono::Run()) return false;
        LogStep("Run");
        return true;
    }

    bool Dispose(bool isForceClearAll) override {
        LogStep("Dispose");
        return TreeNodeMono::Dispose(isForceClearAll);
    }

private:
    static constexpr int kDisposeOrder = 100;

    void LogStep(std::string_view step) const {
        DebugManager::Log(fmt::format("{}.{}()", this->ToString(), step), "Test");
    }
};

class TestOtherNodeMono;

/// The top node of the object tree's demo. It makes the lobby's root if there is none.
class TestInitNodeMono final : public LoggingNode<TestInitNodeMono> {
public:
    Ref<TestOtherNodeMono> GetTestOtherNodeMono();
    void ExitScene() { Dispose(false); }

    void OnCreate() override;
    void OnFirstFrame() override;
};

/// A child that the scene wires. It downloads a group of files and shows the pictures among them.
class TestOtherNodeMono final : public LoggingNode<TestOtherNodeMono> {
public:
    /// Avatar addresses, of which the first few are downloaded.
    static std::vector<std::string>& TestIconList();

    Ref<TestInitNodeMono> GetTestInitNodeMono();

    bool Init(const std::any& parameter) override;

private:
    void StartDownload();
    void DownloadFinish(const DownloadCollection::CollectionPtr& collection);

    std::vector<Ref<Image>> imageList;
    Ref<Renderer> cubeMesh;

    KILN_FIELDS(TestOtherNodeMono, TreeNodeMono, imageList, cubeMesh)
};

}  // namespace KilnDemos
