#pragma once

#include "sandbox/Messages.h"

namespace KilnSandbox {

/// The file at `relativePath` in `folder`; 404 when there is none or the path, or a link on it, leads outside.
Response ServeFile(const std::filesystem::path& folder, std::string_view relativePath);

}  // namespace KilnSandbox
