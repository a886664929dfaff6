#pragma once

#include "demos/Namespaces.h"
#include "platform/engine/scene/SceneObject.h"

namespace KilnDemos {

/// Logs the module's folders, and tries enciphered, verified save files.
class PathTest final : public Component {
public:
    /// Also configures the save files.
    static void ShowPath();
    static void Save();
    static void MD5Inspect();
    void Load();

    void OnCreate() override { ShowPath(); }

private:
    std::string testText = "初始化资源路径,啦啦啦???";

    KILN_FIELDS(PathTest, Component, testText)
};

}  // namespace KilnDemos
