#pragma once

namespace Kiln::Pack {

class Job;

/// Runs the generator that the source's ending chooses.
void Generate(Job& job);

void GenerateFont(Job& job);
void GenerateLayout(Job& job);
void GenerateLyricCatalogue(Job& job);
void GenerateModel(Job& job);
void GenerateSounds(Job& job);
void GenerateSprites(Job& job);
void GenerateUiPackages(Job& job);

}  // namespace Kiln::Pack
