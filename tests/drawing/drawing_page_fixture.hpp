#pragma once
// The player's small book with its question on the page template with the drawing
// toolkit: the overlays, the fast steps and the title card are the toolkit's own.

#include "drawing/drawing_page.hpp"
#include "player/player_fixture.hpp"

namespace zv::drawing::testing {

using DrawingQuestion = player::testing::TestPageOf<DrawingPage>;
using DrawingFixture = player::testing::PlayerFixtureOf<DrawingQuestion>;

}  // namespace zv::drawing::testing
