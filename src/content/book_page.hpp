#pragma once
// What every page of the book adds to the page template with the drawing toolkit: on
// the desktop, each start reads the controller's command file through the link.

#include "drawing/drawing_page.hpp"
#include "link/controller_link.hpp"

namespace zv::content {

class BookPage : public drawing::DrawingPage {
public:
    using DrawingPage::DrawingPage;

    void ReadTextFile() override { link::ReadTextFile(*this, environment()); }
};

}  // namespace zv::content
