#pragma once
// The fixture of the service-layer tests: an engine test with the embedded JVM, the Java side's
// static methods recorded, and the facade emptied after each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/base.h"
#include "engine/core/core.h"
#include "services/ZEBManager.h"
#include "support/EngineTest.h"
#include "support/JvmTest.h"

namespace gftest {

class ServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(jvm(), nullptr);
        java_.takeCalls();
    }
    void TearDown() override {
        ZEBManager::reset();
        EngineTest::TearDown();
    }
    RecordingJavaSide& java() { return java_; }

private:
    RecordingJavaSide java_;
};

// Keeps every post of the names it listens to, with its object.
class NotificationLog : public eng::Ref {
public:
    struct Post {
        std::string name;
        eng::RefPtr<eng::Ref> object;
    };
    NotificationLog() { autorelease(); }
    ~NotificationLog() override { eng::NotificationCenter::getInstance()->removeAllObservers(this); }
    void listen(const std::string& name) {
        eng::NotificationCenter::getInstance()->addObserver(
            this,
            [this, name](eng::Ref* object) {
                posts.push_back({name, object});
            },
            name);
    }
    std::vector<Post> posts;
};

}  // namespace gftest
