/*
 * Checks the object pools at two levels: ObjectPool, which hands out plain values from slots, and
 * PoolManager, which hands out clones of a template. The tests cover the order of handing out,
 * repeated releases, clones destroyed behind the pool's back and a fresh start after everything
 * was destroyed. InitPool has to come before SpawnObject for a template.
 */
#include "framework/pools/PoolManager.h"

#include "framework/FrameworkTest.h"

namespace KavriFramework {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Keeps a trace of its own spawns and releases, so a release that is repeated or missed shows in
// the string.
struct Bullet : Component, IObjectPoolEvent {
    void OnSpawnObjectEvent() override { events += "+"; }
    void OnReleaseObjectEvent() override { events += "-"; }
    std::string events;
};

class ObjectPools : public FrameworkTest {
protected:
    static Ref<Bullet> MakeTemplate() { return SceneObject::CreateTemplate("Bullet")->AddComponent<Bullet>(); }
};

TEST_F(ObjectPools, SlotsGoOutRoundRobinAndThePoolGrowsWhenAllAreUsed) {
    int made = 0;
    ObjectPool<int> pool([&] { return ObjectFactoryFuncData<int>{made++}; }, 3);
    // The slots hold 0, 1 and 2, and the search begins after the first, which gives 1, 2, 0. The
    // fourth call finds all in use and makes 3. Braces evaluate their elements from left to right,
    // so the order is certain.
    EXPECT_THAT((std::vector{pool.GetItem(), pool.GetItem(), pool.GetItem(), pool.GetItem()}), ElementsAre(1, 2, 0, 3));

    TakeLog();
    pool.ReleaseItem(std::any(2));
    // 2 is no longer in use, so this release is logged and changes no count: 3 of the 4 items stay
    // used.
    pool.ReleaseItem(2);
    EXPECT_THAT(TakeLog(), ElementsAre("This object pool does not contain the item provided: 2"));
    // The any holds a character pointer and not an int, so the cast throws before a slot is
    // touched.
    EXPECT_THROW(pool.ReleaseItem(std::any("2")), std::bad_any_cast);
    EXPECT_EQ(pool.CountUsedItems(), 3);
    EXPECT_EQ(pool.GetItem(), 2);
    EXPECT_EQ(pool.Count(), 4);
}

TEST_F(ObjectPools, ACloneMovesBetweenItsHolderAndItsUserAndHearsOfIt) {
    const auto pools = PoolManager::Instance();
    const auto source = MakeTemplate();
    EXPECT_FALSE(pools->SpawnObject<Bullet>(source));
    EXPECT_THAT(TakeErrors(), ElementsAre("Bullet 对象没有创建相应对象池"));

    pools->InitPool<Bullet>(source, 1);
    // A second call for the same template is ignored. With five clones the round-robin search
    // would return another bullet below, not the same one.
    pools->InitPool<Bullet>(source, 5);
    const auto parent = SceneObject::Create("Field")->GetTransform();
    const auto bullet = pools->SpawnObject<Bullet>(source, parent, {1, 2, 3});
    EXPECT_EQ(bullet->GetTransform()->Parent(), parent);
    EXPECT_EQ(bullet->GetTransform()->LocalPosition(), Vec3(1, 2, 3));

    pools->ReleaseObject(bullet->GetSceneObject());
    // The repeated release raises no second event, as the single "-" in "+-+" shows.
    pools->ReleaseObject(bullet->GetSceneObject());
    EXPECT_FALSE(bullet->Host().IsActiveSelf());
    EXPECT_THAT(bullet->Host().HierarchyPath(), HasSubstr("/PoolManager/┣对象池仓库容器/Bullet/Bullet"));
    EXPECT_EQ(pools->SpawnObject<Bullet>(source), bullet);
    EXPECT_EQ(bullet->events, "+-+");
}

TEST_F(ObjectPools, ACloneDestroyedElsewhereIsReportedAndNeverHandedOutAgain) {
    const auto pools = PoolManager::Instance();
    const auto source = MakeTemplate();
    pools->InitPool<Bullet>(source, 1);
    const auto lost = pools->SpawnObject(source);
    DestroyNow(lost);
    Frame();
    pools->ReleaseObject(lost);
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("回收对象错误")));
    EXPECT_TRUE(pools->SpawnObject(source));

    pools->RemoveObjectByPool(source);
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("remove key is null...."), StartsWith("回收对象错误")));
}

TEST_F(ObjectPools, PoolsWorkAgainAfterAllWereDestroyed) {
    const auto pools = PoolManager::Instance();
    const auto source = MakeTemplate();
    pools->InitPool(source, 2);
    const auto old = pools->SpawnObject(source);
    pools->DestroyAllObject();
    // Set up again in the same frame as the destruction. After the frame the holder has just the
    // two new clones, so the old ones are gone and took no new one with them.
    pools->InitPool(source, 2);
    Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(pools->PoolRoot->Find("Bullet")->ChildCount(), 2);
    EXPECT_TRUE(pools->SpawnObject(source));
}

}  // namespace
}  // namespace KavriFramework
