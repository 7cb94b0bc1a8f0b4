/*
 * Breaks a throwaway copy of the shipped book once for each row of a table and expects the loader
 * to refuse it with a message that points to the fault. A row's edit rewrites the JSON or raw text
 * of its own fresh copy, loadCheckedBook then reads that copy, and the text of the AuthoredError
 * is searched for the row's expected parts. Many of these parts quote frames and coordinates of
 * the shipped pages, so moving a label or marker there can call for new numbers here. A second
 * test asks the sentence digit and label functions directly, without breaking a copy.
 */
#include "content/book_rules.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content_test_support.hpp"

namespace zv::content {
namespace {

using nlohmann::json;
using testing::AssetsCopy;

// The result points into the page's own array, so an edit through it changes the document, and a
// later push_back or erase on that array can invalidate it. An object without a name reads as "".
// No match gives null, so the rows that dereference at once rely on the shipped content having
// that object.
json* objectNamed(json& page, const std::string& name) {
    for (auto& o : page["objects"])
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// The navigation bar is a symbol inside book.json and not a page file, so its objects sit two
// levels deeper. The pointer has the same lifetime and null result as that of objectNamed.
json* barObject(json& book, const std::string& name) {
    for (auto& o : book["symbols"]["NavigationBar"]["objects"])
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// Cuts a question's timeline short: the closing label moves to `closing` and the
// labels and objects that stood after it go.
void cutQuestion(json& page, int closing, const std::vector<std::string>& dropLabels) {
    // The kept labels go into a new array in their old order, since erasing from the array inside
    // the loop would invalidate its iterators.
    json labels = json::array();
    for (auto& l : page["labels"]) {
        std::string n = l["name"];
        if (std::find(dropLabels.begin(), dropLabels.end(), n) != dropLabels.end()) continue;
        // Only the closing label moves. The other kept labels hold their frames, so the caller has
        // to list each label that would otherwise stand after the new end.
        if (n == "payan") l["frame"] = closing;
        labels.push_back(l);
    }
    page["labels"] = labels;
    json objects = json::array();
    for (auto& o : page["objects"]) {
        // Dumping the span to text finds a label both on its own and inside an expression such as
        // "payan-1". An object with no span, or with a purely numeric one, matches no label and
        // stays, even if its frames reach past the new end.
        std::string span = o.contains("span") ? o["span"].dump() : "";
        bool refersToDropped = false;
        for (const auto& d : dropLabels)
            refersToDropped = refersToDropped || span.find(d) != std::string::npos;
        if (!refersToDropped) objects.push_back(o);
    }
    page["objects"] = objects;
    (*objectNamed(page, "i_TotalFrames"))["text"] = std::to_string(closing - 1);
    // Thirty frames follow the closing label: 250 gives 280 frames and 560 gives 590. The
    // i_TotalFrames text set just above is one less than the closing label, because otherwise the
    // cut would break that rule too.
    page["frames"] = closing + 30;
}

struct Fault {
    const char* what;
    std::function<void(const AssetsCopy&)> make;
    // Each part must occur, but their order is not checked. Ending a part at "objects[" leaves the
    // array index open, so an object added to a page does not upset the row.
    std::vector<std::string> expected;  // parts of the message
};

TEST(BookRules, EachFaultOfTheContentIsNamedWithItsFileAndPlace) {
    const std::vector<Fault> faults = {
        {"a common object missing from the template",
         [](const AssetsCopy& a) {
             // The edit is made in the template, yet the message names page0_1_D.json, a page that
             // should have received the object from it.
             a.editJson("pages/template.json", [](json& t) {
                 auto& o = t["objects"];
                 o.erase(std::remove_if(o.begin(), o.end(),
                                        [](const json& x) {
                                            return x.value("name", "") == "LogoPlaceDevice";
                                        }),
                         o.end());
             });
         },
         {"page0_1_D.json: objects: 'LogoPlaceDevice' is missing; every page with the page "
          "template carries it"}},
        {"a common object missing from some frames",
         [](const AssetsCopy& a) {
             a.editJson("pages/page0_1_3_M.json", [](json& p) {
                 // The message shows "end" resolved to 1350. Starting on 3 leaves the button
                 // absent from frame 2, which is enough to break the rule.
                 p["objects"].push_back({{"name", "b_Stop"}, {"span", {3, "end"}}});
             });
         },
         {"page0_1_3_M.json: objects[", "'b_Stop' stands on frames 3..1350"}},
        {"an object on the blank first frame",
         [](const AssetsCopy& a) {
             a.editJson("pages/page0_1_1_M.json", [](json& p) {
                 p["objects"].push_back({{"kind", "shape"}, {"name", "early"}, {"span", {1, 5}}});
             });
         },
         {"page0_1_1_M.json: objects[", "'early' stands on frame 1"}},
        {"the bar's right marker left of its left marker",
         [](const AssetsCopy& a) {
             a.editJson("book.json", [](json& b) { (*barObject(b, "RightShow"))["x"] = 200; });
         },
         {"book.json: symbols.NavigationBar.objects[",
          "'RightShow' at x 200 is not to the right of 'LeftShow' at x 300"}},
        {"the third spread's DownShow above its UpShow",
         [](const AssetsCopy& a) {
             a.editJson("pages/page4_5_D.json",
                        [](json& p) { (*objectNamed(p, "DownShow"))["y"] = 100; });
         },
         {"page4_5_D.json: objects[", "'DownShow' at y 100 is not below 'UpShow' at y 150"}},
        {"a page that the root places after the frame it reads it on",
         [](const AssetsCopy& a) {
             a.editJson("book.json", [](json& b) {
                 auto& root = b["symbols"]["AppRoot"];
                 // The second frame has to exist for the span 2..2 to lie on the timeline. What
                 // remains wrong is that the page is absent from frame 1.
                 root["frames"] = 2;
                 (*objectNamed(root, "page2_3_D"))["span"] = {2, 2};
             });
         },
         {"book.json: symbols.AppRoot.objects[6].span: 'page2_3_D' stands on frames 2..2; the "
          "root reads it on frame 1"}},
        {"a bar marker off the frame the bar reads it on",
         [](const AssetsCopy& a) {
             a.editJson("book.json", [](json& b) {
                 b["symbols"]["NavigationBar"]["frames"] = 2;
                 (*barObject(b, "LeftShowK"))["span"] = {2, 2};
             });
         },
         {"book.json: symbols.NavigationBar.objects[",
          "].span: 'LeftShowK' stands on frames 2..2; the bar reads it on frame 1"}},
        {"a third-spread marker off the frame where the spread stops",
         [](const AssetsCopy& a) {
             // This spread is read on frame 2, while the root and the bar are read on frame 1, so
             // here 1..1 is the faulty span and no extra frame is needed.
             a.editJson("pages/page4_5_D.json", [](json& p) {
                 (*objectNamed(p, "UpShow"))["span"] = {1, 1};
             });
         },
         {"page4_5_D.json: objects[",
          "].span: 'UpShow' stands on frames 1..1; the third spread reads it on frame 2"}},
        {"a decoration's child off its first frame",
         [](const AssetsCopy& a) {
             a.editJson("book.json", [](json& b) {
                 auto& decoration = b["symbols"]["arrow_67"];
                 decoration["frames"] = 2;
                 (*objectNamed(decoration, "arrowD"))["span"] = {2, 2};
             });
         },
         {"book.json: symbols.arrow_67.objects[0].span: 'arrowD' stands on frames 2..2; the "
          "decoration dims it on frame 1"}},
        {"a page's mobile region of no width",
         [](const AssetsCopy& a) {
             a.editJson("pages/page2_3_1_M.json", [](json& p) {
                 p["objects"].push_back({{"name", "RightSideMobile"}, {"x", -5}});
             });
         },
         {"page2_3_1_M.json: objects[",
          "'RightSideMobile' at x -5 is not to the right of 'LeftSideMobile' at x 0"}},
        {"a window beyond the last question frame",
         [](const AssetsCopy& a) {
             a.editJson("pages/page0_1_1_M.json", [](json& p) {
                 // The cut leaves 249 as the last question frame and 280 frames in all. The window
                 // 84..280 therefore still fits on the timeline and breaks only the rule about the
                 // question's end.
                 cutQuestion(p, 250, {"s05_2", "s06_2"});
             });
         },
         {"page0_1_1_M.json: frames: the frames 84..280 of vector 1 reach beyond the last question "
          "frame 249"}},
        {"a skip target beyond the timeline",
         [](const AssetsCopy& a) {
             // With 590 frames left, the skip to frame 603 lands 13 frames past the end.
             a.editJson("pages/page0_1_4_M.json", [](json& p) { cutQuestion(p, 560, {"s08_2"}); });
         },
         {"page0_1_4_M.json: frames: the skip of variant 2 to frame 603 lies beyond the timeline's "
          "590 frames"}},
        {"i_TotalFrames off the closing label",
         [](const AssetsCopy& a) {
             // The closing label stays where it is, so the text 300 disagrees with 449, the frame
             // before that label.
             a.editJson("pages/page0_1_2_M.json",
                        [](json& p) { (*objectNamed(p, "i_TotalFrames"))["text"] = "300"; });
         },
         {"page0_1_2_M.json: objects[",
          "].text: i_TotalFrames reads 300; the last question frame is 449"}},
        {"a closing label that is a sentence label",
         [](const AssetsCopy& a) { a.replaceText("pages/page0_1_2_M.json", "payan", "payan_2"); },
         {"page0_1_2_M.json: labels[",
          ".name: the last label 'payan_2' would be a sentence label"}},
        {"a first label before frame 3",
         [](const AssetsCopy& a) {
             a.editJson("pages/page0_1_1_M.json", [](json& p) { p["labels"][0]["frame"] = 2; });
         },
         {"page0_1_1_M.json: labels[0].frame: the first label stands on frame 2"}},
        {"a label whose digit its variants' skips contradict",
         [](const AssetsCopy& a) { a.replaceText("pages/page0_1_3_M.json", "s05_1", "s05_2"); },
         {"page0_1_3_M.json: labels[",
          ".name: the label 's05_2' on frame 431 must end in 1: only variant 2 skips it"}},
        {"no label where a skip begins",
         [](const AssetsCopy& a) {
             a.editJson("pages/page0_1_3_M.json", [](json& p) {
                 // Moving the label from frame 226 to 230 leaves the start of variant 2's skip
                 // without one.
                 for (auto& l : p["labels"])
                     if (l["name"] == "s03_1") l["frame"] = 230;
             });
         },
         {"page0_1_3_M.json: labels: no label on frame 226, where a skip of variant 2 begins"}},
        {"no answer label",
         [](const AssetsCopy& a) {
             // The raw replacement also renames the label inside any span that uses it, so such
             // spans still find their label and only the answer label is lost.
             a.replaceText("pages/page0_1_1_M.json", "pasokh_2", "javab_2");
         },
         {"page0_1_1_M.json: labels: no answer label"}},
        {"a first sentence of five frames or fewer",
         [](const AssetsCopy& a) {
             a.editJson("pages/page0_1_1_M.json", [](json& p) {
                 // Pulling the second sentence's label forward to frame 6 shrinks the first
                 // sentence to the 3 frames that the message reports.
                 for (auto& l : p["labels"])
                     if (l["name"] == "s02_2") l["frame"] = 6;
             });
         },
         {"page0_1_1_M.json: labels[0].frame: the first sentence of variant 1 ('s01_2') is 3 "
          "frames long"}},
        {"a menu without one of its tab buttons",
         [](const AssetsCopy& a) {
             a.replaceText("pages/page0_1_D.json", "page0_1_3_B", "page0_1_3_X");
         },
         {"page0_1_D.json: objects: 'page0_1_3_B' is missing; its menu wires it"}},
        {"a graph reader without its marker",
         [](const AssetsCopy& a) {
             // The quotes in the search text limit the change to this exact name; a longer name
             // that begins with CurveCircle1 is left alone.
             a.replaceText("pages/page2_3_5_M.json", "\"CurveCircle1\"", "\"CurveCircleB\"");
         },
         {"page2_3_5_M.json: objects: 'CurveCircle1' is missing; the question's graph reader moves "
          "it"}},
        {"a marker that leaves the page before the reading ends",
         [](const AssetsCopy& a) {
             // The reading runs to frame 2997, so a span ending on 2990 leaves its last seven
             // frames without the marker.
             a.editJson("pages/page2_3_5_M.json", [](json& p) {
                 (*objectNamed(p, "CurveCircle1"))["span"] = {2, 2990};
             });
         },
         {"page2_3_5_M.json: objects[",
          "].span: 'CurveCircle1' stands on frames 2..2990; the "
          "question's graph reader moves it on frames 2898..2997"}},
        {"the second figure's marker placed after its first frame",
         [](const AssetsCopy& a) {
             // The labels resolve to 816..1571, while the figure starts on 786, so the marker is
             // missing for the first 30 frames.
             a.editJson("pages/page2_3_2_M.json", [](json& p) {
                 (*objectNamed(p, "CurveCircleD"))["span"] = {"s07_1", "payan-1"};
             });
         },
         {"'CurveCircleD' stands on frames 816..1571; the question's second figure moves it on "
          "frames 786..905"}},
        {"the restacked card not on its frames",
         [](const AssetsCopy& a) {
             a.editJson("pages/page2_3_4_M.json", [](json& p) {
                 (*objectNamed(p, "S2_3_4"))["span"] = {949, 1000};
             });
         },
         {"'S2_3_4' stands on frames 949..1000; the question's script brings it to the front on "
          "frames 949..1040"}},
        {"a text that does not read on the page colour",
         [](const AssetsCopy& a) {
             a.editJson("pages/page0_1_3_M.json", [](json& p) {
                 p["objects"].push_back({{"kind", "text"}, {"name", "dim"}, {"text", "x"}, {"color", "#2E4A6B"}});
             });
         },
         {"page0_1_3_M.json: objects[", ".color: the text colour #2E4A6B does not read on the page colour",
          "4.5:1"}},
        {"a text in a layer that code shows",
         [](const AssetsCopy& a) {
             a.editJson("pages/page0_1_3_M.json", [](json& p) {
                 // The layer starts hidden, yet its text must still be readable because code can
                 // show it later. The nested braces make "children" an array with one object,
                 // hence children[0] in the message.
                 p["objects"].push_back(
                     {{"kind", "layer"}, {"name", "later"}, {"visible", false},  // a layer that code shows
                      {"children", {{{"kind", "text"}, {"text", "x"}, {"color", "#B03030"}}}}});
             });
         },
         {"page0_1_3_M.json: objects[", "].children[0].color: the text colour #B03030 does not read"}},
        {"the page's panel no backdrop",
         [](const AssetsCopy& a) {
             a.editJson("pages/template.json", [](json& t) { (*objectNamed(t, "backgroundS")).erase("backdrop"); });
         },
         {"'backgroundS' is the page's backdrop: give it \"backdrop\": true"}},
        {"a backdrop inside a layer",
         [](const AssetsCopy& a) {
             // The flag itself is valid on an object placed directly on a timeline; here it is the
             // position inside Beam1's children that is refused.
             a.editJson("pages/template.json",
                        [](json& t) { (*objectNamed(t, "Beam1"))["children"][0]["backdrop"] = true; });
         },
         {"template.json: objects[", "a backdrop stands directly on a timeline"}},
    };
    for (const auto& f : faults) {
        // All rows share one test, so the trace is what tells which row a failure belongs to.
        SCOPED_TRACE(f.what);
        // A new copy for each row keeps one fault from hiding or causing another; it is removed at
        // the end of the iteration.
        AssetsCopy copy;
        f.make(copy);
        try {
            loadCheckedBook(copy.dir, "phone");
            // Reached only when the broken book loads. The failure is recorded without leaving the
            // loop, so the later rows still run; an exception of a type other than AuthoredError
            // would end the test at this row.
            ADD_FAILURE() << "accepted";
        } catch (const book::AuthoredError& e) {
            std::string message = e.what();
            for (const auto& part : f.expected)
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}

TEST(BookRules, SentenceDigitsFollowTheSkipsOfEachVariant) {
    const auto& q10 =
        questionFrames(10);  // variant 1: 476..763, 1494..1847; variant 2: 476..1847, 2537..2836
    // The digit tells who plays the frame: '2' when neither variant skips it, '0' when both do,
    // '1' when only variant 2 does. The frames chosen sit on the edges of the ranges, since 475 is
    // the last frame before both skips begin.
    EXPECT_EQ(sentenceDigitAt(q10, 475), '2');
    EXPECT_EQ(sentenceDigitAt(q10, 476), '0');
    // Variant 1's first skip ended on 763, but variant 2's runs on to 1847.
    EXPECT_EQ(sentenceDigitAt(q10, 764), '1');
    EXPECT_EQ(sentenceDigitAt(q10, 1494), '0');
    EXPECT_EQ(sentenceDigitAt(q10, 1848), '2');
    // A skip includes its last frame: 2836 still belongs to variant 2's skip and 2837 does not.
    EXPECT_EQ(sentenceDigitAt(q10, 2836), '1');
    EXPECT_EQ(sentenceDigitAt(q10, 2837), '2');
    // With 0 a label ending in 1 counts, while with 2 it does not, in line with '1' marking frames
    // that variant 2 skips. The closing label "payan" has no digit and is no sentence label.
    EXPECT_TRUE(isSentenceLabel("s03_1", 0));
    EXPECT_FALSE(isSentenceLabel("s03_1", 2));
    EXPECT_TRUE(isSentenceLabel("pasokh_2", 2));
    EXPECT_FALSE(isSentenceLabel("payan", 0));
}

}  // namespace
}  // namespace zv::content
