#pragma once

#include "framework/FrameworkTest.h"
#include "games/quillon/view/Teardown.h"
#include "platform/packages/Packages.h"
#include "support/WithToolkit.h"

namespace QuillonApp {

/// The framework, the toolkit and the game's content package as built; no lobby and no server. Each test ends with the
/// game's teardown. Link `kiln_quillon` and `kiln_test_graphics`, with NEEDS `kiln_content`.
class QuillonTest : public Kiln::Testing::WithToolkit<FrameworkTest> {
protected:
    QuillonTest() {
        const Path loose = options.builtInFolder / "loose";
        const Path built = std::filesystem::read_symlink(options.builtInFolder / "files").parent_path();
        if (!std::filesystem::is_symlink(loose)) std::filesystem::create_directory_symlink(built / "loose", loose);
    }

    void OnStart() override {
        WithToolkit::OnStart();
        RegisterQuillon();

        Packages::Initialize();
        const Ref<ContentPackage> package = Packages::CreatePackage("QuillonPackage");
        const auto opening =
            package->InitializeAsync({.simulateManifestPath = Packages::SimulateBuild(package->Name())});
        ASSERT_TRUE(RunUntil([&] { return opening->IsDone(); }) && opening->Succeeded()) << opening->Error();
        Packages::SetDefaultPackage(package);
    }

    void TearDown() override {
        Teardown::Run();
        WithToolkit::TearDown();
    }
};

}  // namespace QuillonApp
