#pragma once

#include <optional>
#include <string>

#include "lobby/Namespaces.h"
#include "platform/base/StateMachine.h"
#include "platform/base/Task.h"
#include "platform/packages/ContentPackage.h"

// The states of a `PatchOperation`, in the order in which a patch runs them. A step that fails sends its failure
// message and stays current.

namespace AssetsLobbyCoreApp {

/// The keys of the steps' blackboard.
namespace PatchKey {

inline constexpr const char* PackageName = "PackageName";
inline constexpr const char* PlayMode = "PlayMode";
inline constexpr const char* BuildPipeline = "BuildPipeline";
inline constexpr const char* HostServerUrl = "HostServerUrl";
inline constexpr const char* AssetsVersion = "AssetsVersion";
inline constexpr const char* SandboxRootDirectory = "SandboxRootDirectory";
inline constexpr const char* PackageVersion = "PackageVersion";
inline constexpr const char* Downloader = "Downloader";

}  // namespace PatchKey

/// Runs one routine from each entry on; the routine ends with the step.
class PatchStep : public StateNode {
public:
    ~PatchStep() override { running.Stop(); }

    void OnCreate(StateMachine& owner) override { machine = &owner; }
    void OnEnter() override;
    void OnExit() override { running.Stop(); }

protected:
    virtual Task<> Work() = 0;

    std::string Setting(const char* key) const { return machine->GetBlackboardValue<std::string>(key); }
    Ref<ContentPackage> Package() const;

    StateMachine* machine = nullptr;

private:
    Routine running;
};

class FsmInitializePackage final : public PatchStep {
public:
    class RemoteServices;

    /// The package version's folder on the content host. An empty version is an error line.
    static std::string GetFullHostServerURL(const std::string& hostServerUrl, const std::string& packageName,
                                            const std::string& assetsVersion);

private:
    Task<> Work() override;
    PackageSettings MakeSettings() const;
};

class FsmUpdatePackageVersion final : public PatchStep {
    Task<> Work() override;
};

class FsmUpdatePackageManifest final : public PatchStep {
    Task<> Work() override;
};

class FsmCreatePackageDownloader final : public PatchStep {
    Task<> Work() override;
};

class FsmDownloadPackageFiles final : public PatchStep {
    Task<> Work() override;
};

class FsmDownloadPackageOver final : public PatchStep {
    Task<> Work() override;
};

class FsmClearPackageCache final : public PatchStep {
    Task<> Work() override;
};

class FsmUpdaterDone final : public StateNode {};

}  // namespace AssetsLobbyCoreApp
