/*
 * Carries a load from its request to the finished asset. Start fetches what is missing,
 * DecodeOnPool gives each missing asset a pool job, and the last job to arrive leads to
 * WaitForCompletion, which makes the asset and ends the request through Conclude. A caller may
 * enter WaitForCompletion or Release at an earlier point, so the callbacks check IsDone first. A
 * scene request puts its content in place once it has both the content and permission, whichever
 * comes last.
 */
#include "platform/engine/assets/AssetRequest.h"

#include "platform/base/Guard.h"
#include "platform/base/Log.h"
#include "platform/base/Threads.h"
#include "platform/engine/assets/AssetLibrary.h"
#include "platform/engine/assets/DecodeJob.h"
#include "platform/engine/scene/Scenes.h"

namespace Kiln {

/// An asset and those that it needs, each decoded by a pool job of its own.
struct AssetRequest::Batch {
    std::map<std::string, std::shared_ptr<DecodeJob>> jobs;
    std::size_t arrived = 0;
};

AssetRequest::AssetRequest(Ref<AssetLibrary> library, std::string address, AssetType type)
    : library(std::move(library)), address(std::move(address)), type(type) {}

std::shared_ptr<AssetRequest> AssetRequest::Failed(std::string reason) {
    auto request = std::make_shared<AssetRequest>(nullptr, "", AssetType());
    request->Conclude(nullptr, reason);
    return request;
}

void AssetRequest::Start() {
    const std::shared_ptr<Operation> fetching = library->Fetch(library->Missing(address));
    if (!fetching) return DecodeOnPool();
    fetching->WhenDone({this, [this, outcome = fetching.get()] {
                            if (IsDone()) return;
                            outcome->Succeeded() ? DecodeOnPool() : Conclude(nullptr, outcome->Error());
                        }});
}

void AssetRequest::DecodeOnPool() {
    const std::vector<const AssetInfo*> missing = library->Missing(address);
    // Finishing here could run callbacks before the caller of Start has its handle, so the end is
    // posted.
    if (missing.empty()) return MainThread::Post({this, &AssetRequest::WaitForCompletion});

    decoding = std::make_shared<Batch>();
    // The callback holds the batch itself, because a hand-over or a release empties `decoding`.
    const auto onDecoded = [this, batch = decoding] {
        if (IsDone()) return;
        // With four jobs, the second arrival gives 0.9 * 2 / 4 = 0.45.
        SetProgress(SceneRequest::kReadyProgress * static_cast<float>(++batch->arrived) /
                    static_cast<float>(batch->jobs.size()));
        if (batch->arrived == batch->jobs.size()) WaitForCompletion();
    };
    for (const AssetInfo* info : missing) {
        const auto job = std::make_shared<DecodeJob>(library->Decoding(*info));
        decoding->jobs.emplace(info->address, job);
        ThreadPool::Run([job] { job->Run(); }, {this, onDecoded});
    }
}

void AssetRequest::WaitForCompletion() {
    if (IsDone()) return;
    // Conclude takes the request off the pending list, which may hold the last reference to it.
    const auto self = shared_from_this();
    Ref<Object> loaded;
    std::vector<std::string> handedOver;
    // Used when the load comes back empty without throwing; a caught failure replaces it.
    std::string failure = "There is no " + ShortTypeName(type.Info()) + " \"" + address + "\"";
    Guard(
        [&] {
            handedOver = HandOverDecoded();
            loaded = library->LoadOrThrow(address, type);
        },
        [&](const Failure& caught) {
            failure = caught.message;
            Log::Error(failure);
        });
    if (library) {
        for (const std::string& name : handedOver) library->decoded.erase(name);
    }
    if (!IsDone()) Conclude(loaded, failure);
}

std::vector<std::string> AssetRequest::HandOverDecoded() {
    std::vector<std::string> names;
    const std::shared_ptr<Batch> batch = std::exchange(decoding, nullptr);
    if (!batch) return names;
    for (const auto& [name, job] : batch->jobs) {
        // A job that the library already holds for this address stays, and its name is left out,
        // so that WaitForCompletion does not erase the entry of another load.
        if (library->decoded.try_emplace(name, job).second) names.push_back(name);
    }
    return names;
}

void AssetRequest::Conclude(Ref<Object> loaded, const std::string& failure) {
    const auto self = shared_from_this();
    if (library) std::erase(library->pending, self);
    decoding = nullptr;
    // Set before Succeed, whose callbacks may ask for the asset.
    asset = std::move(loaded);
    SetProgress(1);
    asset ? Succeed() : Fail(failure);
}

void AssetRequest::Release() {
    const auto self = shared_from_this();
    released = true;
    asset = nullptr;
    decoding = nullptr;
    if (IsDone()) return;
    if (library) std::erase(library->pending, self);
    SetProgress(1);
    Abandon("The load was given up");
}

void SceneRequest::AllowActivation() {
    allowed = true;
    ActivateIfReady();
}

void SceneRequest::OnLoaded(const AssetRequest& request) {
    content = request.Asset<SceneObject>();
    SetProgress(content ? kReadyProgress : 1);
    if (content) return ActivateIfReady();
    Log::Error("Scene \"" + name + "\" could not be loaded: " + request.Error());
    Fail(request.Error());
}

void SceneRequest::ActivateIfReady() {
    if (!allowed || !content) return;
    // Emptying `content` keeps a second AllowActivation from replacing the scene again.
    Scenes::Replace(name, std::exchange(content, nullptr), [self = shared_from_this()] {
        self->SetProgress(1);
        self->Succeed();
    });
}

}  // namespace Kiln
