#pragma once

// Everything about registered types in one include, the JSON library with it. New code
// includes less: a header "platform/reflect.h", a source that registers types
// "platform/registration.h".
#include <nlohmann/json.hpp>

#include "platform/reflect.h"
#include "platform/registration.h"
