// The shipped book on phone screens of several proportions: the bar fits itself to the
// screen and each page fits itself to its own region, so the bar's chart in the top
// right corner and a page's heading move apart differently from screen to screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/template_objects.hpp"
#include "shipped_book_fixture.hpp"

namespace zv::content {
namespace {

using testing::ShippedBookFixture;

class PhoneScreens : public ShippedBookFixture {
protected:
    void SetUp() override {}

    // A placed object's bounds in the display's units.
    static stage::Rect onDisplay(const stage::DisplayObject& o) {
        return o.concatenatedMatrix().apply(o.localBounds());
    }
    stage::Rect chart() {
        auto bar = root->placedAs<stage::Clip>("NavigationBar");
        return onDisplay(*bar->placedAs<stage::Clip>("dadeh")->placed("dadehD"));
    }
    void start(std::string_view page) {
        run([&] {
            root->StopAll();
            root->page(page)->play();
        });
        step();
    }
};

bool overlaps(const stage::Rect& a, const stage::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST_F(PhoneScreens, TheBarsChartCoversNoHeadingOrTitleAndTheDesktopTracksStayOff) {
    // The display's own proportions (the headless window), either side of 3:2 where the
    // bar changes its formula and the pages widen their regions most, the wide phones on
    // either side of 2:1, portrait phones and a tablet.
    const stage::Size screens[] = {{1230, 795},  {1440, 960},  {1500, 990}, {1520, 1000},
                                   {1600, 1000}, {1920, 1080}, {2160, 1080}, {2340, 1080},
                                   {1080, 2340}, {2048, 1536}, {1536, 2048}};
    for (const stage::Size& s : screens) {
        screen = s;
        load("phone");
        for (auto page : templatePages()) {
            SCOPED_TRACE(std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)) + " " +
                         std::string(page));
            start(page);
            auto clip = root->placedAs<stage::Clip>(page);
            const bool menu = page.ends_with("_D");
            std::vector<const char*> texts = menu ? std::vector{"title", "hint"} : std::vector{"heading"};
            // The desktop's tracks stay off a phone: the bar is built on the track it lays out.
            for (const char* track : {"SliderDevice", "SliderMonitor"})
                EXPECT_FALSE(clip->placed(track)->visible()) << track;
            for (const char* name : texts) {
                stage::Rect text = onDisplay(*clip->placed(name));
                EXPECT_FALSE(overlaps(text, chart()))
                    << name << " ends at " << text.right() << ", the chart begins at " << chart().x;
            }
        }
    }
}

}  // namespace
}  // namespace zv::content
