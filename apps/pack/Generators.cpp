/*
 * Chooses by the ending of a file name how one source becomes output. Endings in the table go to
 * their own generator; the others lead to a layout, a checked copy or a served file, and an ending
 * that fits nowhere is an error. The ending is set on the job before a generator or a copy runs,
 * because the job's name is what remains without it.
 */
#include "pack/Generators.h"

#include "pack/Job.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Kiln::Pack {
namespace {

struct Generator {
    std::string_view ending;
    void (*run)(Job&);
};

constexpr Generator kGenerators[] = {
    {".font.xml", GenerateFont},     {".lyrics.xml", GenerateLyricCatalogue},
    {".sounds.xml", GenerateSounds}, {".model.xml", GenerateModel},
    {".svg", GenerateSprites},       {".ui.xml", GenerateUiPackages},
};

void CheckJson(const Job& job, const std::string& text) {
    try {
        std::ignore = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        const std::string_view before = std::string_view(text).substr(0, error.byte - 1);
        throw SourceError(fmt::format("{}:{}", job.Place(), std::ranges::count(before, '\n') + 1), error.what());
    }
}

/// "Name.json" is a text, and "Name.kind.json" or "Name.kind.xml" an asset of that kind.
void Copy(Job& job, const std::string& extension, const std::string& kindEnding) {
    job.SetEnding(kindEnding + extension);
    // "a.scene.json" has the kind ending ".scene", so the asset is called "a" and its kind is
    // "scene", without the dot.
    Asset asset{job.AddressOf(job.Name()), kindEnding.empty() ? "text" : kindEnding.substr(1), extension, {}};
    asset.bytes = extension == ".xml" ? ToText(job.ReadXml()) : ReadFile(job.Source());
    if (extension == ".json") {
        CheckJson(job, asset.bytes);
    }
    job.Emit(std::move(asset));
}

}  // namespace

void Generate(Job& job) {
    const std::string fileName = job.Source().filename();
    for (const Generator& generator : kGenerators) {
        if (fileName.ends_with(generator.ending)) {
            job.SetEnding(generator.ending);
            generator.run(job);
            return;
        }
    }

    const std::string extension = job.Source().extension();
    const std::string kindEnding = job.Source().stem().extension();
    // The table comes first, so a served "a.svg" is still generated; other served files pass
    // unchanged under their full name.
    if (job.GetArea().kind == Area::Kind::Served) {
        job.EmitServedFile(job.AddressOf(fileName), ReadFile(job.Source()));
    } else if (extension == ".xml" && kindEnding.empty()) {
        job.SetEnding(extension);
        GenerateLayout(job);
    } else if (extension == ".xml" || extension == ".json") {
        Copy(job, extension, kindEnding);
    } else if (extension == ".txt" || extension == ".bytes") {
        Copy(job, extension, "");
    } else {
        throw SourceError(job.Place(), "nothing builds files with this ending");
    }
}

}  // namespace Kiln::Pack
