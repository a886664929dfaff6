/*
 * Builds a content folder in stages: find the areas, make a job per file, run the jobs in
 * parallel, gather their assets by area and check the references between them. Each of the last
 * three stages collects all its problems and stops the build before the next one starts. Only then
 * are the areas and the jobs' own files written, and stale output and cache entries cleared.
 */
#include "pack/ContentBuild.h"

#include "pack/AreaWriter.h"
#include "pack/BuildCache.h"
#include "pack/Generators.h"
#include "pack/OutputFolder.h"

#include <fmt/format.h>

#include <algorithm>

namespace Kiln::Pack {
namespace {

constexpr const char* kPackageFile = "package.xml";
constexpr const char* kBuiltin = "builtin";
constexpr const char* kServed = "served";

/// Assets by the name of their area.
using Catalog = std::map<std::string, AssetMap>;
using Problems = std::vector<std::string>;

bool IsHidden(const fs::path& name) {
    return name.native().starts_with('_') || name.native().starts_with('.');
}

Area ReadPackage(const fs::path& content, const fs::path& folder) {
    if (!fs::exists(folder / kPackageFile)) {
        throw SourceError(folder.filename(), "a package needs a package.xml");
    }
    const pugi::xml_document document = ExpandXml(content, folder / kPackageFile);
    const pugi::xml_node root = document.document_element();
    ExpectElement(root, "Package", "version shipped");
    // A missing `shipped` reads as false, and a missing `prefix` or `tags` below as empty; only
    // `version` and `in` are required.
    Area package{Area::Kind::Package, folder.filename(), folder, RequiredText(root, "version"),
                 root.attribute("shipped").as_bool()};
    for (const pugi::xml_node files : root.children()) {
        ExpectElement(files, "Files", "in prefix tags");
        const std::string in = RequiredText(files, "in");
        if (!fs::exists(folder / in)) {
            throw SourceError(PlaceOf(files), fmt::format("the package has no \"{}\"", in));
        }
        package.rules.push_back({in, files.attribute("prefix").value(), Split(files.attribute("tags").value(), " ,")});
    }
    return package;
}

std::vector<Area> FindAreas(const fs::path& content) {
    std::vector<Area> areas = {{Area::Kind::Builtin, kBuiltin, content / kBuiltin},
                               {Area::Kind::Served, kServed, content / kServed}};
    // Directory iteration has no set order; the set sorts the entries, so areas, jobs and messages
    // come in the same order on every run.
    const std::set<fs::path> entries(fs::directory_iterator(content), {});
    for (const fs::path& folder : entries) {
        const fs::path name = folder.filename();
        // A folder without files is passed over instead of failing for want of a package.xml.
        if (name != kBuiltin && name != kServed && !IsHidden(name) && fs::is_directory(folder) &&
            !ListFiles(folder).empty()) {
            areas.push_back(ReadPackage(content, folder));
        }
    }
    return areas;
}

std::vector<Job> FindJobs(const fs::path& content, const std::vector<Area>& areas, BuildCache& cache) {
    std::vector<Job> jobs;
    for (const Area& area : areas) {
        for (const fs::path& file : ListFiles(area.folder)) {
            const fs::path inArea = file.lexically_relative(area.folder);
            // Each part of the path is tested, so a hidden folder hides all that is below it. Only
            // the package.xml at the top of an area is left out; one deeper down becomes a job.
            if (inArea != kPackageFile && std::none_of(inArea.begin(), inArea.end(), IsHidden)) {
                jobs.emplace_back(content, area, file, cache);
            }
        }
    }
    return jobs;
}

// RunAll leaves an empty string for each job that succeeded. Only neighbouring repeats are merged,
// so "", "a", "a", "", "b" is reported as "a" and "b".
void StopAt(Problems problems) {
    std::erase(problems, "");
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    if (!problems.empty()) {
        throw std::runtime_error(fmt::format("{}", fmt::join(problems, "\n")));
    }
}

// Each job writes only to its own slot, so no lock is needed and the messages keep the order of
// the jobs, not that of the threads.
Problems RunAll(std::vector<Job>& jobs) {
    Problems problems(jobs.size());
    ForEachInParallel(jobs.size(), [&](std::size_t index) {
        try {
            Generate(jobs[index]);
        } catch (const SourceError& error) {
            problems[index] = error.what();
        } catch (const std::exception& error) {
            // Other exceptions do not know where they arose, so the job's place is added.
            problems[index] = SourceError(jobs[index].Place(), error.what()).what();
        }
    });
    return problems;
}

// Moves the assets out of the jobs. For a repeated address the first in job order is kept and the
// later one is reported with both places.
Problems Gather(std::vector<Job>& jobs, Catalog& catalog) {
    Problems problems;
    for (Job& job : jobs) {
        AssetMap& assets = catalog[job.GetArea().name];
        for (Asset& asset : job.Assets()) {
            if (const auto other = assets.find(asset.address); other != assets.end()) {
                problems.push_back(fmt::format("{}: the address \"{}\" is taken by {}", asset.place, asset.address,
                                               other->second.place));
            } else {
                // The key is a copy, since the asset that it comes from is moved into the same
                // entry.
                assets.emplace(std::string(asset.address), std::move(asset));
            }
        }
    }
    return problems;
}

// An asset may need others from its own area or from the builtin one; an address found only in
// another package counts as unknown.
Problems FindBrokenReferences(const Catalog& catalog) {
    Problems problems;
    for (const auto& [area, assets] : catalog) {
        for (const auto& [address, asset] : assets) {
            for (const auto& [needed, place] : asset.references) {
                if (!assets.contains(needed) && !catalog.at(kBuiltin).contains(needed)) {
                    problems.push_back(fmt::format("{}: unknown asset \"{}\"", place, needed));
                }
            }
        }
    }
    return problems;
}

}  // namespace

BuildSummary BuildContent(const fs::path& contentFolder, const fs::path& outputFolder, const std::string& toolVersion) {
    const fs::path content = fs::canonical(contentFolder);
    BuildCache cache(outputFolder / "cache", toolVersion);
    const std::vector<Area> areas = FindAreas(content);
    std::vector<Job> jobs = FindJobs(content, areas, cache);
    // The builtin entry is there from the start because FindBrokenReferences uses at(), which
    // would throw if no builtin asset had been gathered.
    Catalog catalog = {{kBuiltin, {}}};
    StopAt(RunAll(jobs));
    StopAt(Gather(jobs, catalog));
    StopAt(FindBrokenReferences(catalog));

    BuildSummary summary;
    OutputFolder output(outputFolder);
    for (const Area& area : areas) {
        // For an area without assets this adds an empty map, so such a package still gets its
        // index and manifest.
        const AssetMap& assets = catalog[area.name];
        summary.assets += assets.size();
        // Served assets are counted but get no index here; files that jobs made themselves are put
        // out below.
        if (area.kind == Area::Kind::Builtin) {
            WriteLoose(assets, kBuiltin, output);
        } else if (area.kind == Area::Kind::Package) {
            WriteLoose(assets, fs::path(kBuiltin) / "loose" / area.name, output);
            WritePackage(area, assets, cache, output);
        }
    }
    WriteVersionList(areas, output);
    for (Job& job : jobs) {
        for (const auto& [path, bytes] : job.Files()) {
            output.Put(path, bytes);
        }
    }
    // Clearing comes last, once all of this run's output and cache use is known. An earlier
    // DropUnused would delete zips that WritePackage had yet to ask for.
    output.RemoveOthers(kBuiltin);
    output.RemoveOthers(kServed);
    cache.DropUnused();
    summary.stepsRun = cache.Misses();
    return summary;
}

}  // namespace Kiln::Pack
