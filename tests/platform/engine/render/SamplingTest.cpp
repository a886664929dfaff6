/*
 * Checks ChooseSampling, which turns the facts about a GL context, a wished number of samples and
 * the destination's colour format into a SamplePlan. Context() fills in those facts by hand, so
 * the tests need no live context. One table holds requests that yield a plan, a second holds those
 * that end with a reason for having no samples, and the last test sorts renderer names into
 * software and hardware.
 */
#include <gmock/gmock.h>

#include "platform/engine/render/MultisampleTarget.h"

namespace Kiln {
namespace {

constexpr std::string_view kExt = "GL_EXT_multisampled_render_to_texture";
constexpr std::string_view kImg = "GL_IMG_multisampled_render_to_texture";
constexpr ColourFormat kRgba8{};
constexpr ColourFormat kRgb8{.alpha = 0};
constexpr ColourFormat kRgb565{.red = 5, .green = 6, .blue = 5, .alpha = 0};
constexpr ColourFormat kSrgb{.srgb = true};

// Leaving out the last argument describes a context whose textures take no samples.
GlFacts Context(std::vector<std::string_view> extensions, int mostSamples, int mostTextureSamples = 0) {
    return {.extensions = {extensions.begin(), extensions.end()},
            .mostSamples = mostSamples,
            .mostTextureSamples = mostTextureSamples};
}

// The granted samples are the smaller of those asked and those the chosen path offers: 8 asked of
// 4 give 4. An extension's path wins even with fewer samples, so 4 asked with limits of 8 and 2
// give 2, but a texture limit of 1 falls back to renderbuffers. With both extensions Ext is taken,
// although its row lists Img first.
TEST(Sampling, ThePathAndTheSamplesFollowFromTheContextAndTheDestination) {
    using enum SamplePath;
    using enum SampleExtension;
    const struct {
        const char* context;
        GlFacts facts;
        int asked;
        ColourFormat destination;
        SamplePath path;
        int samples;
        SampleExtension extension;
    } cases[] = {
        {"a desktop driver", Context({}, 4), 4, kRgba8, Renderbuffers, 4, None},
        {"a screen without alpha", Context({}, 8), 2, kRgb8, Renderbuffers, 2, None},
        {"fewer samples than asked", Context({}, 4), 8, kRgba8, Renderbuffers, 4, None},
        {"one sample asked", Context({kExt}, 4, 4), 1, kRgba8, Single, 1, None},
        {"a tiler", Context({kExt}, 4, 4), 4, kRgba8, IntoTexture, 4, Ext},
        {"a tiler with fewer texture samples", Context({kExt}, 8, 2), 4, kRgba8, IntoTexture, 2, Ext},
        {"a tiler of the other extension", Context({kImg}, 4, 4), 4, kRgba8, IntoTexture, 4, Img},
        {"a tiler of both", Context({kImg, kExt}, 4, 4), 4, kRgba8, IntoTexture, 4, Ext},
        {"a tiler whose textures take no samples", Context({kExt}, 4, 1), 4, kRgba8, Renderbuffers, 4, None},
        {"a tiler's RGB565 screen", Context({kExt}, 4, 4), 4, kRgb565, IntoTexture, 4, Ext},
        {"an sRGB screen on a tiler", Context({kImg}, 4, 4), 4, kSrgb, IntoTexture, 4, Img},
    };
    // The names bind by position, so their order must follow the fields of the struct.
    for (const auto& [context, facts, asked, destination, path, samples, extension] : cases) {
        SCOPED_TRACE(context);
        const SamplePlan plan = ChooseSampling(facts, asked, destination);
        EXPECT_EQ(plan.path, path);
        EXPECT_EQ(plan.samples, samples);
        EXPECT_EQ(plan.extension, extension);
        EXPECT_EQ(plan.whyNone, "");
    }
}

// The same RGB565 and sRGB screens get 4 samples in the table above, where an extension spares
// them the blit.
TEST(Sampling, SamplesThatCannotBeDrawnOrResolvedAreNoneWithAReason) {
    const struct {
        const char* context;
        GlFacts facts;
        ColourFormat destination;
        std::string_view why;
    } cases[] = {
        {"no multisampling", Context({}, 0), kRgba8, "the context offers no multisampling"},
        {"one sample at most", Context({}, 1), kRgba8, "the context offers no multisampling"},
        {"an RGB565 screen", Context({}, 4), kRgb565, "a blit cannot resolve samples into the screen's colour format"},
        {"an sRGB screen", Context({}, 4), kSrgb, "a blit cannot resolve samples into the screen's colour format"},
    };
    for (const auto& [context, facts, destination, why] : cases) {
        SCOPED_TRACE(context);
        // Comparing whole plans also requires the other members to keep their defaults beside a
        // reason.
        EXPECT_EQ(ChooseSampling(facts, 4, destination), (SamplePlan{.whyNone = why}));
    }
}

TEST(Sampling, OnlyMesasProcessorRasterizersAreWaitedFor) {
    // Versions follow the name here, so a comparison with the bare name would miss it.
    EXPECT_TRUE(GlFacts{.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)"}.IsSoftwareRasterizer());
    EXPECT_TRUE(GlFacts{.renderer = "softpipe"}.IsSoftwareRasterizer());
    EXPECT_FALSE(GlFacts{.renderer = "Mali-G78"}.IsSoftwareRasterizer());
    EXPECT_FALSE(GlFacts{.renderer = "Adreno (TM) 730"}.IsSoftwareRasterizer());
}

}  // namespace
}  // namespace Kiln
