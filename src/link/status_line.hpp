#pragma once
// The status line that a desktop page writes for the controller: a blank, 70 whole
// numbers each followed by a blank, then "[", the page's prompt text and "] ".

#include <string>

#include "player/question_player.hpp"
#include "services/clock.hpp"
#include "stage/display_info.hpp"

namespace zv::link {



// Refreshes the page's status values from its status fields (a field the page does
// not carry leaves its value as it was), sets TimeState from the clock reading and
// ExplainType from m_ExplainType, then composes the line.
std::string statusLine(player::QuestionPlayer& page, services::TimeInMinute time, stage::Size display);

}  // namespace zv::link
