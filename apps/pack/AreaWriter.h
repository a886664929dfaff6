#pragma once

#include "pack/Job.h"

namespace Kiln::Pack {

class OutputFolder;

/// An area's assets by address.
using AssetMap = std::map<std::string, Asset>;

/// Writes the assets as loose files with an index.json into `folder`.
void WriteLoose(const AssetMap& assets, const fs::path& folder, OutputFolder& output);

/// Writes a package's bundles, manifest and version file for the content host, and for the app if it is shipped.
void WritePackage(const Area& package, const AssetMap& assets, BuildCache& cache, OutputFolder& output);

/// Writes the content host's list of the packages' versions.
void WriteVersionList(const std::vector<Area>& areas, OutputFolder& output);

}  // namespace Kiln::Pack
