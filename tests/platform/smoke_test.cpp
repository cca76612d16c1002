#include <gtest/gtest.h>

#include "platform/engine.h"

TEST(Smoke, Builds) {
    platform::Engine e;
    e.Step();
}
