#include "platform/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recorder.h"

using namespace platform;
using testing_support::AddRecorded;

class Signals : public testing_support::RecorderTest {
  protected:
    Signal<int, std::string> sig;
    std::vector<std::string> heard;
};

TEST_F(Signals, PassesArgumentsToEveryListenerInOrder) {
    sig.Connect(nullptr,
                [&](int n, std::string s) { heard.push_back("a" + s + std::to_string(n)); });
    sig.Connect(nullptr,
                [&](int n, std::string s) { heard.push_back("b" + s + std::to_string(n)); });
    sig.Raise(7, "x");
    EXPECT_EQ(heard, (std::vector<std::string>{"ax7", "bx7"}));
}

TEST_F(Signals, OwnedListenerIsDroppedOnceItsOwnerIsDestroyedOrFreed) {
    SceneObject* objectOwner = engine.CreateObject("O");
    auto* componentOwner = AddRecorded(engine, log, "C");
    sig.Connect(objectOwner, [&](int, std::string) { heard.push_back("object"); });
    sig.Connect(componentOwner, [&](int, std::string) { heard.push_back("component"); });
    sig.Connect(nullptr, [&](int, std::string) { heard.push_back("free"); });
    EXPECT_EQ(sig.ListenerCount(), 3u);

    engine.Destroy(objectOwner);
    EXPECT_EQ(sig.ListenerCount(), 2u);
    engine.Step();
    engine.Destroy(&componentOwner->Object());
    engine.Step();  // freed: the listener's owner no longer exists at all
    sig.Raise(0, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"free"}));
    EXPECT_EQ(sig.ListenerCount(), 1u);
}

TEST_F(Signals, DisconnectIsExactAndIgnoresUnknownConnections) {
    Connection a = sig.Connect(nullptr, [&](int, std::string) { heard.push_back("a"); });
    sig.Connect(nullptr, [&](int, std::string) { heard.push_back("b"); });
    sig.Disconnect(Connection{});
    sig.Disconnect(Connection{999});
    sig.Disconnect(a);
    sig.Disconnect(a);
    sig.Raise(0, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

TEST_F(Signals, NestedRaiseAndClearDuringARaise) {
    // A listener that raises the same signal again and then clears it: the nested raise
    // reaches every listener, and nothing is called after the clear.
    int depth = 0;
    sig.Connect(nullptr, [&](int n, std::string) {
        heard.push_back("first" + std::to_string(n));
        if (depth++ == 0) {
            sig.Raise(2, "");
            sig.Clear();
        }
    });
    sig.Connect(nullptr,
                [&](int n, std::string) { heard.push_back("second" + std::to_string(n)); });
    sig.Raise(1, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "first2", "second2"}));
    EXPECT_EQ(sig.ListenerCount(), 0u);
    sig.Raise(3, "");
    EXPECT_EQ(heard.size(), 3u);
}
