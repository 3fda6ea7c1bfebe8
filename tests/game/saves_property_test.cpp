// Every save the game writes loads again as it was written: random games
// through the scripted player save now and then and load earlier saves. A
// failure names its seed; bench/game/saves_property_bench.cpp plays many more.
#include <cstdint>
#include <string>

#include "random_game.h"

namespace {

class SavesPropertyTest : public RandomGameTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(SavesPropertyTest, EverySaveLoadsBackAsItWasSaved) { Play(GetParam(), 150); }

INSTANTIATE_TEST_SUITE_P(Seeds, SavesPropertyTest, ::testing::Values(15u, 21u, 56u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return "seed" + std::to_string(info.param);
                         });

}  // namespace
