#pragma once
// What every page of the book adds to the page template: on the desktop, each start
// reads the controller's command file through the link.

#include "link/controller_link.hpp"
#include "player/question_player.hpp"

namespace zv::content {

class BookPage : public player::QuestionPlayer {
public:
    using QuestionPlayer::QuestionPlayer;

    void ReadTextFile() override { link::ReadTextFile(*this, environment()); }
};

}  // namespace zv::content
