/*
 * Checks who hears a signal and how listeners leave it. Connect takes an optional owner and a
 * function and returns a Connection; a listener goes when it is disconnected, when its
 * ScopedConnection ends, when its owner is destroyed or when the signal is cleared. The listeners
 * append to the shared list heard, so comparing that list checks both the order of calls and their
 * absence. The later tests make these changes in the middle of a raise.
 */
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
    // The listener stops counting at Destroy, before the step that frees its owner.
    EXPECT_EQ(sig.ListenerCount(), 2u);
    engine.Step();
    // Destroying the object also ends its component, which is the owner given to Connect.
    engine.Destroy(&componentOwner->Object());
    engine.Step();  // freed: the listener's owner no longer exists at all
    sig.Raise(0, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"free"}));
    EXPECT_EQ(sig.ListenerCount(), 1u);
}

// Every signal numbers its listeners from 1: a bare number handed to the wrong signal used to
// remove that signal's listener of the same number.
TEST_F(Signals, AConnectionRemovesOnlyItsOwnListenerOfItsOwnSignal) {
    Signal<int, std::string> other;
    Connection a = sig.Connect(nullptr, [&](int, std::string) { heard.push_back("a"); });
    sig.Connect(nullptr, [&](int, std::string) { heard.push_back("b"); });
    Connection x = other.Connect(nullptr, [&](int, std::string) { heard.push_back("x"); });
    // Both connections are the first of their own signal, so they differ only in which signal they
    // belong to. Neither call may remove anything, and nor may the empty connection.
    other.Disconnect(a);
    sig.Disconnect(x);
    sig.Disconnect(Connection{});
    sig.Raise(0, "");
    other.Raise(0, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "x"}));

    heard.clear();
    sig.Disconnect(a);
    // The listener has already gone through the signal; removing it again must have no effect.
    a.Disconnect();
    x.Disconnect();
    EXPECT_FALSE(a.Connected());
    sig.Raise(0, "");
    other.Raise(0, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

TEST_F(Signals, ScopedConnectionRemovesItsListenerWhenItGoesOrIsReplaced) {
    auto listen = [&](std::string label) {
        // The label is captured by value because the parameter is gone by the time the signal is
        // raised.
        return sig.Connect(nullptr, [&, label](int, std::string) { heard.push_back(label); });
    };
    ScopedConnection kept = listen("kept");
    {
        ScopedConnection gone = listen("gone");
        ScopedConnection moved = listen("moved");
        // The moved-from connection is left empty, so its destructor at the end of the block does
        // not remove the listener that kept now holds.
        kept = std::move(moved);  // drops "kept", takes over "moved"
        EXPECT_FALSE(moved.Connected());
    }
    sig.Raise(0, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"moved"}));
    EXPECT_TRUE(kept.Connected());
    // Gives the listener up without removing it, so the assignment below has nothing to drop. The
    // moved and replaced listeners remain, which makes 2.
    Connection released = kept.Release();
    kept = listen("replaced");
    EXPECT_EQ(sig.ListenerCount(), 2u) << "a released connection stays";
}

TEST_F(Signals, ConnectionsThatOutliveTheirSignalDoNothing) {
    ScopedConnection scoped;
    Connection plain;
    {
        Signal<int, std::string> shortLived;
        scoped = shortLived.Connect(nullptr, [](int, std::string) {});
        plain = shortLived.Connect(nullptr, [](int, std::string) {});
        EXPECT_TRUE(scoped.Connected());
    }
    EXPECT_FALSE(scoped.Connected());
    EXPECT_FALSE(plain.Connected());
    plain.Disconnect();
    scoped = ScopedConnection{};  // must not reach into the freed signal
}

TEST_F(Signals, DisconnectDuringARaiseSkipsTheRemovedLaterListener) {
    ScopedConnection self, later;
    self = sig.Connect(nullptr, [&](int, std::string) {
        heard.push_back("self");
        // Removes the listener whose function is running. The next line still reads a capture, so
        // that function has to stay alive until it returns.
        self = ScopedConnection{};
        later.Disconnect();
    });
    sig.Connect(nullptr, [&](int, std::string) { heard.push_back("kept"); });
    later = sig.Connect(nullptr, [&](int, std::string) { heard.push_back("later"); });
    sig.Raise(0, "");
    sig.Raise(0, "");
    // The first raise calls self and kept and skips later, removed before its turn; the second
    // finds only kept.
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "kept", "kept"}));
    EXPECT_EQ(sig.ListenerCount(), 1u);
}

TEST_F(Signals, ListenerHeldByAScopedConnectionStillGoesWithItsDestroyedOwner) {
    auto* owner = AddRecorded(engine, log, "C");
    ScopedConnection c = sig.Connect(owner, [&](int, std::string) { heard.push_back("owner"); });
    // The scoped connection is still in place here, but holding it does not keep a listener
    // callable once its owner is destroyed.
    engine.Destroy(&owner->Object());
    sig.Raise(0, "");
    EXPECT_TRUE(heard.empty()) << "the owner is destroyed but not yet freed";
}

TEST_F(Signals, NestedRaiseAndClearDuringARaise) {
    // A listener that raises the same signal again and then clears it: the nested raise
    // reaches every listener, and nothing is called after the clear.
    int depth = 0;
    sig.Connect(nullptr, [&](int n, std::string) {
        heard.push_back("first" + std::to_string(n));
        // Only the outermost call takes this branch; without the depth check the nested raise
        // would recurse without end.
        if (depth++ == 0) {
            sig.Raise(2, "");
            sig.Clear();
        }
    });
    sig.Connect(nullptr,
                [&](int n, std::string) { heard.push_back("second" + std::to_string(n)); });
    sig.Raise(1, "");
    // The outer raise gives first1, the nested one first2 and second2. The clear then removes both
    // listeners, so the outer raise never reaches second1.
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "first2", "second2"}));
    EXPECT_EQ(sig.ListenerCount(), 0u);
    sig.Raise(3, "");
    EXPECT_EQ(heard.size(), 3u);
}
