#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/Options.h"

namespace KilnDemos {

struct Demo {
    std::string_view name;
    std::string_view scene;
    std::string_view summary;
    /// Gives the loaded scene a text in place of its sample file. Null for a demo that reads none.
    void (*takeInput)(const std::string& text) = nullptr;
    bool makesOwnRoot = false;
};

std::span<const Demo> AllDemos();

/// A name and a summary a line.
std::string ListDemos();

/// Throws, listing the known names, for another one.
const Demo& FindDemo(std::string_view name);

/// Throws, in one line, when the file cannot be read or the demo reads none.
std::string ReadInput(const Demo& demo, const std::filesystem::path& file);

/// Points a host at the demos' built-in folder, whose first scene is empty.
void UseDemoContent(KilnHost::Options& options);

/// In the module of such a host: the demo's scene comes at the end of the next frame.
void StartDemo(const Demo& demo, std::optional<std::string> input = std::nullopt);

}  // namespace KilnDemos
