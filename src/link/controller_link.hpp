#pragma once
// How a desktop page follows the controller: the poll entry that the hosting
// program calls, the read of the command file, the application of its record and
// the status line on the clipboard. Every page class that carries the page
// template forwards to these, the same on every page:
//
//   class BookPage : public player::QuestionPlayer {
//       void ReadTextFile() override { link::ReadTextFile(*this, environment()); }
//   public:
//       void ExternalCallFunction() { link::ExternalCallFunction(*this, environment()); }
//   };
//
// The desktop host calls link::ExternalCallFunction on the page on show itself.
// Of the environment only the file reader, the clipboard and the clock are used;
// a service left out is never asked for: no read starts, and a poll that would
// write a status line fails at that point.

#include <string_view>

#include "player/page_environment.hpp"
#include "player/question_player.hpp"

namespace zv::link {

// The poll entry. A page that is not started (never, or not since its last reset
// to frame 1) or not in desktop mode (MobileV reads other than 0) ignores it.
// Otherwise: a new read of the command file, m_Left written from Left, the record
// held applied again when one has been read since the start, and, unless the page
// is held, the status line.
void ExternalCallFunction(player::QuestionPlayer& page, const player::PageEnvironment& environment);

// Starts one asynchronous read of the command file; its completion takes the record
// (an empty file holds none: it is what an in-place rewrite leaves for a moment).
void ReadTextFile(player::QuestionPlayer& page, const player::PageEnvironment& environment);

// A completed read: the text split into its positions, stored in the page's record
// fields, the language layer shown, the record applied and the read state raised.
void takeRecord(player::QuestionPlayer& page, std::string_view text);

// Applies the record held: the movement command and the tab command, each once per
// new stamp; the view rules; desktop placement and the tab-alpha hook.
void OnLoadedTextFile(player::QuestionPlayer& page);

// Refreshes the status values and replaces the clipboard's text with the status line.
void CopyToClipboard(player::QuestionPlayer& page, const player::PageEnvironment& environment);

}  // namespace zv::link
