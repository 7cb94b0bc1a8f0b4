// The shipped book on phone screens of several proportions: the bar fits itself to the
// screen and each page fits itself to its own region, so what the bar shows and what a
// page shows move apart differently from screen to screen; and the transport buttons
// that the fitting lays out beside the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/tab_tables.hpp"
#include "content/template_objects.hpp"
#include "shipped_book_fixture.hpp"
#include "stage/art.hpp"
#include "stage/button.hpp"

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

std::string text(const stage::Rect& r) {
    char out[96];
    std::snprintf(out, sizeof out, "[%.1f, %.1f; %.1f x %.1f]", r.x, r.y, r.width, r.height);
    return out;
}

bool overlaps(const stage::Rect& a, const stage::Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST_F(PhoneScreens, NeitherTheBarsChartNorThePhoneLogoCoversAHeadingOrTitleAndTheDesktopTracksStayOff) {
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
            // The logo is art that the page's start puts on it, one piece at each start.
            std::vector<stage::Rect> logos;
            for (const auto& child : clip->children())
                if (auto art = std::dynamic_pointer_cast<stage::Art>(child); art && art->symbol() == "Logo_Persian")
                    logos.push_back(onDisplay(*art));
            EXPECT_FALSE(logos.empty());
            for (const char* name : texts) {
                stage::Rect box = onDisplay(*clip->placed(name));
                EXPECT_FALSE(overlaps(box, chart()))
                    << name << " ends at " << box.right() << ", the chart begins at " << chart().x;
                for (const stage::Rect& logo : logos)
                    EXPECT_FALSE(overlaps(box, logo)) << name << " " << text(box) << " under the logo " << text(logo);
            }
        }
    }
}

// The part of the display that a screen shows: all of it, and the bands beside it or
// above and below it.
stage::Rect shownPart(stage::Size screen) {
    const double w = 2050, h = 1325;
    if (screen.width * h >= screen.height * w) {
        const double shown = h * screen.width / screen.height;
        return stage::Rect::of((w - shown) / 2, 0, shown, h);
    }
    const double shown = w * screen.height / screen.width;
    return stage::Rect::of(0, (h - shown) / 2, w, shown);
}

TEST_F(PhoneScreens, OnPhoneShapesTheTransportButtonsHaveRoomAndStayOnTheScreen) {
    // Landscape from 16:9 to 21:9, portrait phones of the same shapes.
    const stage::Size screens[] = {{1920, 1080}, {2160, 1080}, {2340, 1080}, {2400, 1080}, {2520, 1080},
                                   {1080, 1920}, {1080, 2160}, {1080, 2340}, {1080, 2400}, {1080, 2520}};
    for (const stage::Size& s : screens) {
        screen = s;
        load("phone");
        const stage::Rect window = shownPart(s);
        for (auto page : templatePages()) {
            if (page.ends_with("_D")) continue;
            start(page);
            auto clip = root->placedAs<stage::Clip>(page);
            for (const char* name : {"b_PreviousSentense", "b_NextSentense", "b_Play", "b_Pause", "b_Stop"}) {
                SCOPED_TRACE(std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)) + " " +
                             std::string(page) + " " + name);
                auto button = clip->placed(name);
                // Its own size, in the page's units, is what the fitting gives it.
                EXPECT_GE(std::min(button->width(), button->height()), 40);
                const stage::Rect r = onDisplay(*button);
                EXPECT_GE(r.x, window.x);
                EXPECT_GE(r.y, window.y);
                EXPECT_LE(r.right(), window.right());
                EXPECT_LE(r.bottom(), window.bottom());
            }
        }
    }
}

// What a page shows that the bar must leave clear, in the page's own units: a
// question's objects and drawings over every frame it plays (its figure, its texts,
// question 5's worked number), the site address and the phone logo; a menu's on its
// standing frame. The transport buttons and the track are laid out per screen.
using Clear = std::vector<std::pair<std::string, stage::Rect>>;

const std::vector<std::string> kTransport = {"b_PreviousSentense", "b_NextSentense", "b_Play", "b_Pause",
                                             "b_Stop", "SliderMobile"};

class BarAndPage : public PhoneScreens {
protected:
    // The page's visible children, screen-free: the backdrop and what fitting lays
    // out left aside.
    using Shown = std::map<std::string, std::pair<std::string, stage::Rect>>;
    void collect(const stage::Clip& page, Shown& into) {
        const stage::Matrix toPage = page.concatenatedMatrix().inverted();
        for (const auto& child : page.children()) {
            if (!child->visible() || child->alpha() == 0) continue;
            std::string name = child->name();
            if (auto art = std::dynamic_pointer_cast<stage::Art>(child)) name = art->symbol();
            if (name == "backgroundS" || std::find(kTransport.begin(), kTransport.end(), name) != kTransport.end())
                continue;
            stage::Rect r = toPage.apply(onDisplay(*child));
            if (r.empty) continue;
            // Once for each place it takes: what moves is kept clear all along its way.
            char key[64];
            std::snprintf(key, sizeof key, " %d %d %d %d", int(std::floor(r.x)), int(std::floor(r.y)),
                          int(std::ceil(r.width)), int(std::ceil(r.height)));
            into.try_emplace(name + key, name, r);
        }
    }
    // A menu on its standing frame; a question over every frame that each of its
    // variants plays, to its end.
    Shown shownOn(std::string_view page) {
        Shown out;
        auto clip = root->placedAs<player::QuestionPlayer>(page);
        if (page.ends_with("_D")) {
            start(page);
            collect(*clip, out);
            return out;
        }
        for (int variant : variantsPlayed(page)) {
            root->field("m_ExplainType")->setText(std::to_string(variant));
            start(page);
            for (int i = 0; i < 10000 && clip->M_TrigerStop == 0; ++i) {
                step();
                collect(*clip, out);
            }
            EXPECT_EQ(clip->M_TrigerStop, 1) << page << " variant " << variant << " plays to its end";
        }
        return out;
    }
};

TEST_F(BarAndPage, NoBarObjectCoversWhatAPageShowsAndEveryTransportButtonTakesItsClicks) {
    screen = {1920, 1080};
    load("phone");
    std::map<std::string, Shown> shown;
    for (auto page : templatePages()) shown[std::string(page)] = shownOn(page);

    const stage::Size screens[] = {{1230, 795},  {1920, 1080}, {1600, 1000}, {2340, 1080}, {1170, 540},
                                   {2048, 1536}, {1536, 2048}, {1080, 2340}, {540, 1170}, {1440, 960}};
    const char* decorations[] = {"khatbar", "violet", "arrow", "dadeh"};
    const char* controls[] = {"b_NextPage", "b_PreviousPage", "B_Exit", "m_P"};
    for (const stage::Size& s : screens) {
        screen = s;
        load("phone");
        auto bar = root->placedAs<stage::Clip>("NavigationBar");
        for (auto page : templatePages()) {
            const std::string at = std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)) + " " +
                                   std::string(page);
            SCOPED_TRACE(at);
            start(page);
            const bool menu = page.ends_with("_D");
            if (!menu) step(2);  // the bar hides its buttons a tick after the question's first run
            auto clip = root->placedAs<stage::Clip>(page);
            Clear clear;
            const stage::Matrix toDisplay = clip->concatenatedMatrix();
            for (const auto& [key, each] : shown[std::string(page)])
                clear.push_back({each.first, toDisplay.apply(each.second)});
            if (!menu)
                for (const auto& name : kTransport) clear.push_back({name, onDisplay(*clip->placed(name))});
            // A question hides the bar's buttons and spread number while it plays.
            std::vector<const char*> barShown(std::begin(decorations), std::end(decorations));
            if (menu) barShown.insert(barShown.end(), std::begin(controls), std::end(controls));
            for (const char* b : barShown) {
                stage::Rect br = onDisplay(*bar->placed(b));
                for (const auto& [name, r] : clear)
                    if (overlaps(br, r)) ADD_FAILURE() << b << " " << text(br) << " covers " << name << " " << text(r);
            }
            // Whatever the bar draws besides its buttons lets the pointer through.
            for (const char* d : decorations) {
                stage::Rect r = onDisplay(*bar->placed(d));
                const stage::DisplayObject* hit = stage().hitTest({r.x + r.width / 2, r.y + r.height / 2});
                for (; hit; hit = hit->parent()) EXPECT_NE(hit, bar.get()) << d << " takes a hit";
            }
            if (menu) continue;
            for (const auto& name : kTransport) {
                if (name == "SliderMobile") continue;
                auto button = clip->placed(name);
                stage::Rect r = onDisplay(*button);
                for (double fx : {0.02, 0.5, 0.98})
                    for (double fy : {0.02, 0.5, 0.98}) {
                        stage::Point p{r.x + fx * r.width, r.y + fy * r.height};
                        EXPECT_EQ(stage().buttonAt(p), button.get()) << name << " at " << fx << ", " << fy;
                    }
            }
        }
    }
}

}  // namespace
}  // namespace zv::content
