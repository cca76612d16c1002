/*
 * Registers three probe types under the short names that tests use.
 */
#include "load_probe.h"

GAME_REGISTER_TYPE_NAMED(testing_support::ProbeState, ProbeState)
GAME_REGISTER_TYPE_NAMED(testing_support::LoadProbe, LoadProbe)
GAME_REGISTER_TYPE_NAMED(testing_support::CompanionProbe, CompanionProbe)
