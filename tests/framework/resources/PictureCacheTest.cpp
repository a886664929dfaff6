/*
 * Fills picture caches with blank textures and checks which of them can still be found. The first
 * test takes two caches through the one pixel budget they share, so that adding to one pushes
 * pictures out of the other. The second asks a single cache for pictures at several drawn sizes.
 * Whether the test holds a returned Ref matters throughout, because a held picture counts as shown
 * and stays.
 */
#include "framework/FrameworkTest.h"
#include "framework/http/INetworkConnectMsg.h"
#include "framework/resources/PictureCache.h"
#include "platform/engine/render/Texture.h"

namespace KavriFramework {
namespace {

constexpr int kSide = 1024;
constexpr std::int64_t kPixels = kSide * kSide;
constexpr PictureSize kDrawn{kSide, kSide};

using PictureCaches = FrameworkTest;

/// As a download client hands one over: nothing but the downloads' record refers to it.
Ref<Texture> Downloaded(const std::string& url, int width = kSide, int height = kSide) {
    const Ref<Texture> texture = New<Texture>(width, height);
    INetworkConnectMsgExtension::RecordDownloadAsset(nullptr, url, texture);
    return texture;
}

TEST_F(PictureCaches, AllCachesShareOneBudgetAndTheLeastRecentlyUsedPictureThatNothingShowsGoesFirst) {
    PictureCache postcards;
    PictureCache portraits;
    const Ref<Texture> shown = postcards.Keep("postcard0", Downloaded("postcard0"), kDrawn);
    // The number of pictures that fills the budget exactly. The equality below holds only while
    // kBudgetPixels is a multiple of 1024 * 1024.
    const int fill = static_cast<int>(PictureCache::kBudgetPixels / kPixels);
    for (int picture = 1; picture < fill; ++picture) {
        const std::string url = "postcard" + std::to_string(picture);
        postcards.Keep(url, Downloaded(url), kDrawn);
    }
    EXPECT_EQ(PictureCache::KeptPixels(), PictureCache::kBudgetPixels);

    // A successful Find counts as a use. The order of age is now 0, 1, 3, 4 and so on, with 2
    // last, so the two portraits push out 1 and 3, as 0 is held by shown.
    postcards.Find("postcard2", kDrawn);
    portraits.Keep("portrait", Downloaded("portrait"), kDrawn);
    portraits.Keep("portrait2", Downloaded("portrait2"), kDrawn);

    EXPECT_EQ(PictureCache::KeptPixels(), PictureCache::kBudgetPixels);
    EXPECT_TRUE(postcards.Find("postcard0", kDrawn)) << "it is shown, though it was used least recently";
    EXPECT_FALSE(postcards.Find("postcard1", kDrawn));
    EXPECT_TRUE(postcards.Find("postcard2", kDrawn)) << "it was used again";
    EXPECT_FALSE(postcards.Find("postcard3", kDrawn));
    for (int picture = 4; picture < fill; ++picture)
        EXPECT_TRUE(postcards.Find("postcard" + std::to_string(picture), kDrawn));
    EXPECT_TRUE(portraits.Find("portrait", kDrawn));
    EXPECT_TRUE(portraits.Find("portrait2", kDrawn));

    portraits.Clear();
    Frame();
    EXPECT_EQ(PictureCache::KeptPixels(), PictureCache::kBudgetPixels - 2 * kPixels);
    EXPECT_TRUE(shown);
}

TEST_F(PictureCaches, APictureServesWhereItIsDrawnNoLargerThanItWasDecodedForOrWhenItIsWhole) {
    PictureCache cache;
    const PictureSize cell{322, 290};
    const PictureSize card{651, 651};
    cache.Keep("reduced", Downloaded("reduced", 322, 322), cell);
    // 300 is more than the cell's height of 290, but the picture has 322 pixels each way and so
    // still serves. For 651 it is too small.
    EXPECT_EQ(cache.Find("reduced", {300, 300})->Width(), 322);
    EXPECT_FALSE(cache.Find("reduced", card)) << "a larger one is to be fetched";
    cache.Keep("reduced", Downloaded("reduced", 651, 651), card);
    EXPECT_EQ(cache.Find("reduced", cell)->Width(), 651) << "the smaller one was of no more use";
    EXPECT_EQ(PictureCache::KeptPixels(), 651 * 651);

    // Holding this Ref keeps the smaller picture beside the larger one. Without it the next Keep
    // would replace it, as happened to "reduced".
    const Ref<Texture> shown = cache.Keep("shown", Downloaded("shown", 322, 322), cell);
    cache.Keep("shown", Downloaded("shown", 651, 651), card);
    EXPECT_EQ(cache.Find("shown", cell), shown) << "the smallest that serves";
    EXPECT_EQ(cache.Find("shown", card)->Width(), 651);

    // At 128x96 it is smaller than the 322x290 asked for, so it was not reduced and no larger
    // version can be had. It therefore serves even the card.
    const Ref<Texture> whole = cache.Keep("whole", Downloaded("whole", 128, 96), cell);
    EXPECT_EQ(cache.Find("whole", card), whole);
    EXPECT_EQ(cache.Keep("whole", Downloaded("whole", 128, 96), cell), whole) << "the earlier one stays";
}

}  // namespace
}  // namespace KavriFramework
