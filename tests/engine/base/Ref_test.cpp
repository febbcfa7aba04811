/*
 * Follows reference counts through the autorelease pool, RefPtr and the containers. A probe adds
 * one to a counter owned by the test when it is destroyed, so each test can tell exactly when the
 * last reference went. Objects start with one reference, which autorelease hands to the pool, and
 * a drain gives it up. The fixture supplies a running director, whose frames drain the same pool.
 */
#include <gtest/gtest.h>

#include "engine/base/base.h"
#include "support/EngineTest.h"

namespace {

// Counts its destructions.
class Probe : public eng::Ref {
public:
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    static Probe* create(int* deaths) {
        auto* p = new Probe(deaths);
        p->autorelease();
        return p;
    }

private:
    int* deaths_;
};

class RefTest : public gftest::EngineTest {};

TEST_F(RefTest, PoolDrainReleasesOnceAndKeepsRetainedObjects) {
    int deaths = 0;
    // Empties the pool first, so that the size checked below counts just the two probes.
    eng::AutoreleasePool::getInstance()->drain();
    Probe* kept = Probe::create(&deaths);
    Probe::create(&deaths);
    // The count is now 2. The drain takes it to 1, while the other probe drops from 1 to 0 and
    // dies.
    kept->retain();
    EXPECT_EQ(eng::AutoreleasePool::getInstance()->size(), 2u);
    eng::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(RefTest, DirectorDrainsThePoolAtTheEndOfEveryFrame) {
    int deaths = 0;
    Probe::create(&deaths);
    advanceFrames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(eng::AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(RefTest, ObjectAutoreleasedDuringDrainWaitsForTheNextDrain) {
    int deaths = 0;
    struct Chain : eng::Ref {
        int* deaths;
        explicit Chain(int* d) : deaths(d) {}
        // Runs in the middle of a drain and puts a new probe into the pool that is being drained.
        ~Chain() override { Probe::create(deaths); }
    };
    (new Chain(&deaths))->autorelease();
    eng::AutoreleasePool::getInstance()->drain();
    // The probe born during the drain is still alive and is the pool's single entry; the second
    // drain frees it.
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(eng::AutoreleasePool::getInstance()->size(), 1u);
    eng::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, RefPtrRetainsAndReleases) {
    int deaths = 0;
    eng::RefPtr<Probe> a = Probe::create(&deaths);
    eng::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 0);
    eng::RefPtr<Probe> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // Takes the count from 2 to 1, so the probe lives until b lets go as well.
    a = nullptr;
    EXPECT_EQ(deaths, 0);
    b.reset();
    EXPECT_EQ(deaths, 1);
}

TEST_F(RefTest, ContainersRetainTheirElementsAndReceiversTypeCheck) {
    int deaths = 0;
    auto* array = eng::Array::create();
    auto* dict = eng::Dictionary::create();
    // These retains carry both containers through the drains below and are matched by the releases
    // at the end.
    array->retain();
    dict->retain();
    array->addObject(Probe::create(&deaths));
    array->addObject(eng::Integer::create(7));
    dict->setObject(eng::String::create("gold"), "name");
    dict->setObject(eng::Integer::create(300), "amount");
    eng::AutoreleasePool::getInstance()->drain();

    EXPECT_EQ(deaths, 0);
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(dynamic_cast<eng::String*>(array->objectAtIndex(1)), nullptr);
    EXPECT_EQ(dynamic_cast<eng::Integer*>(array->objectAtIndex(1))->getValue(), 7);
    EXPECT_EQ(array->objectAtIndex(5), nullptr);
    EXPECT_EQ(dict->valueForKey("name"), "gold");
    EXPECT_EQ(dict->intForKey("amount"), 300);
    EXPECT_EQ(dict->intForKey("missing", -1), -1);
    // Keys come back sorted, although "name" was stored first.
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"amount", "name"}));

    dict->setObject(eng::String::create("gems"), "name");  // replaces and releases the old value
    eng::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(dict->count(), 2u);
    EXPECT_EQ(dict->valueForKey("name"), "gems");

    // After the drain the array held the probe's last reference, so removing it destroys it at
    // once.
    array->removeObject(array->objectAtIndex(0));
    EXPECT_EQ(deaths, 1);
    array->release();
    dict->release();
}

}  // namespace
