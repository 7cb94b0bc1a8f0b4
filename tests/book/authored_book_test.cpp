/*
 * Writes small books to a temporary folder, runs loadBook on them, and checks what it builds and
 * what it refuses. goodBook supplies valid files and BookFolder puts them on disk; a test loads
 * them as they are, or first edits the JSON or replaces a file to plant one fault. Successful
 * loads go on through makeRoot and enterFirstFrame to the placed objects, or read the book's
 * descriptions directly. Refused loads must throw AuthoredError, whose text is compared by parts,
 * so the object indices in goodBook and the expected messages have to change together.
 */
#include <sys/stat.h>
#include "book/authored_book.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "stage/button.hpp"
#include "stage/text_field.hpp"
#include "support/temp_folder.hpp"

namespace zv::book {
namespace {

using namespace zv::stage;

using nlohmann::json;
namespace fs = std::filesystem;

// A small book: a root placing one page that builds on a shared file.
std::map<std::string, json> goodBook() {
    // Many expectations depend on this layout. The shared defaultSpan [2, "end"] leaves frame 1 of
    // pageA blank, and line1's span runs from s01_2 at frame 3 to payan-1, which is 8 - 1 = 7. In
    // pageA.json objects[0] is the override of flag and objects[1] is line1; in template.json
    // objects[0] is the drawn layer and objects[3] the text that differs by edition. Inserting an
    // object or label ahead of these shifts the indices that the fault cases edit and expect.
    return {
        {"book.json", json::parse(R"({
            "format": "zorvelan-book/1", "frameRate": 30, "designSize": [2050, 1325],
            "background": "#0A141E", "editions": ["phone", "desktop"],
            "art": {"Dot": {"file": "art/dot.svg", "bounds": [-5, -5, 10, 10]}},
            "symbols": {
                "Root": {"frames": 1, "objects": [
                    {"kind": "clip", "name": "pageA", "symbol": "pageA", "x": 7}]},
                "pageA": "pages/pageA.json"
            },
            "root": "Root"})")},
        {"pages/template.json", json::parse(R"({
            "defaultSpan": [2, "end"],
            "objects": [
                {"kind": "layer", "name": "backgroundS",
                 "draw": [["beginFill", "#102030"], ["rect", 0, 0, 100, 50], ["endFill"]]},
                {"kind": "content"},
                {"kind": "text", "name": "flag", "text": "T", "visible": false},
                {"kind": "text", "name": "mode", "text": {"phone": "1", "desktop": "0"}},
                {"kind": "button", "name": "b_Play", "children": [{"kind": "art", "symbol": "Dot", "x": 3}]}
            ]})")},
        {"pages/pageA.json", json::parse(R"({
            "base": "template.json", "frames": 10, "naturalSize": [4500, 3000],
            "labels": [{"name": "payan", "frame": 8}, {"name": "s01_2", "frame": 3}],
            "objects": [
                {"name": "flag", "text": "S"},
                {"kind": "text", "name": "line1", "span": ["s01_2", "payan-1"], "text": "hello", "size": 40,
                 "color": "#FFD166", "align": "right", "box": [900, 120], "wordWrap": true,
                 "digits": "persian"}
            ]})")},
    };
}

// Hostile books, generated where a file would be large.

// A chain of symbols, each placing the next, from the root on.
void chainOfSymbols(json& book, int length) {
    // Appended after pageA, so pageA keeps index 0 in the root. S0 sits one level below the root,
    // so a chain of N symbols is N + 1 deep.
    book["symbols"]["Root"]["objects"].push_back(
        {{"kind", "clip"}, {"name", "chain"}, {"symbol", "S0"}});
    for (int i = 0; i < length; ++i) {
        json objects = json::array();
        // The last symbol gets an empty object list; without this test it would place a symbol
        // that the book doesn't define.
        if (i + 1 < length)
            objects.push_back(
                {{"kind", "clip"}, {"name", "next"}, {"symbol", "S" + std::to_string(i + 1)}});
        book["symbols"]["S" + std::to_string(i)] = {{"frames", 1}, {"objects", objects}};
    }
}

// 220,000 labels, and one of them again at the end.
void manyLabels(json& page) {
    // The page's own two labels come first, so x0 lands at index 2 and the repeated x5 at 2 +
    // 220000 = 220002, the index the test expects. Frames i + 11 stay clear of the labels on
    // frames 3 and 8, and the repeat takes the free frame 10, so only the name clashes. The last
    // label, at 219999 + 11 = 220010, still fits in the 220020 frames.
    const int count = 220000;
    page["frames"] = count + 20;
    for (int i = 0; i < count; ++i)
        page["labels"].push_back({{"name", "x" + std::to_string(i)}, {"frame", i + 11}});
    page["labels"].push_back({{"name", "x5"}, {"frame", 10}});
}

// Symbols L0 to L(levels-1), each placing ten clips of the next; the last ten shapes.
void fanOut(json& book, int levels) {
    book["symbols"]["Root"]["objects"].push_back(
        {{"kind", "clip"}, {"name", "fan"}, {"symbol", "L0"}});
    // Objects multiply by ten a level while the JSON grows by ten entries: five levels come to 10
    // + 100 + 1,000 + 10,000 + 100,000 = 111,110 placed objects, seven to 11,111,110.
    for (int level = 0; level < levels; ++level) {
        json objects = json::array();
        for (int i = 0; i < 10; ++i) {
            // Names must differ within a symbol, because a name used twice is a fault of its own.
            json o = {{"name", "c" + std::to_string(i)}};
            if (level + 1 < levels) {
                o["kind"] = "clip";
                o["symbol"] = "L" + std::to_string(level + 1);
            } else {
                o["kind"] = "shape";
            }
            objects.push_back(o);
        }
        book["symbols"]["L" + std::to_string(level)] = {{"frames", 1}, {"objects", objects}};
    }
}

// A value nested in lists far deeper than any reader goes.
std::string deeplyNested(int depth) {
    // Put together as text, so no json value this deep is built or dumped on the test's side. The
    // lists stand where x wants a number, hence the expected message about objects[0].x.
    return R"({"frames": 10, "objects": [{"kind": "text", "x": )" + std::string(depth, '[') +
           std::string(depth, ']') + "}]}";
}

// Writes a book into its own temporary folder. Files given as json go first and raw texts after
// them, so a raw text of the same name replaces the json one or the stock picture. This lets a
// test bring in content that a json value can't hold, such as 1e400, a malformed list or a field
// given twice.
struct BookFolder {
    zv::testing::TempFolder folder;
    // Initialised from folder, so it has to be declared after it: members are set up in
    // declaration order.
    fs::path dir = folder.path();
    explicit BookFolder(const std::map<std::string, json>& files,
                        const std::map<std::string, std::string>& raw = {}) {
        fs::create_directories(dir / "art");
        // goodBook's art entry points to this file, and a missing art file is refused, so no book
        // here would load without it.
        std::ofstream(dir / "art/dot.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
        for (const auto& [name, content] : files) write(name, content.dump());
        for (const auto& [name, content] : raw) write(name, content);
    }
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories((dir / name).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a test loads the folder.
        std::ofstream(dir / name) << text;
    }
};

// Follows one page from its JSON to the stage: at frame 1, where it is blank, at 3, where all five
// objects stand, and at 8, where line1 has gone.
TEST(AuthoredBook, BuildsTimelinesWhoseInstancesCarryTheAuthoredValues) {
    BookFolder folder(goodBook());
    std::vector<std::string> asked;
    // Notes each request as instance/symbol/frame count. It returns null throughout, and the clips
    // still appear below, so null serves as "no clip of my own".
    Book book = loadBook(folder.dir, "phone", [&](const ClipRequest& r) -> ClipPtr {
        asked.push_back(r.instance + "/" + r.symbol + "/" +
                        std::to_string(r.timeline->totalFrames));
        return nullptr;
    });
    EXPECT_EQ(book.frameRate(), 30);
    EXPECT_EQ(book.designSize().width, 2050);
    EXPECT_EQ(book.designSize().height, 1325);
    EXPECT_EQ(book.background(), 0x0A141Eu);
    ClipPtr root = book.makeRoot();
    root->enterFirstFrame();
    auto page = root->placedAs<Clip>("pageA");
    // No object places the root, and its request carries the symbol's name as the instance name.
    EXPECT_EQ(asked, (std::vector<std::string>{"Root/Root/1", "pageA/pageA/10"}));
    // 7 is the x of the placement inside Root; pageA.json gives none.
    EXPECT_EQ(page->x(), 7);
    EXPECT_EQ(page->width(), 4500);                   // the symbol's natural size
    EXPECT_EQ(page->labels().front().name, "s01_2");  // labels come in frame order
    EXPECT_EQ(page->numChildren(), 0);                // the first frame is blank

    // Frame 3 is the label s01_2, where line1's span begins; the shared objects have stood since
    // frame 2.
    page->gotoAndStop(3);
    std::vector<std::string> order;
    for (const auto& c : page->children()) order.push_back(c->name());
    // The page's own objects stand where the shared file keeps their place.
    EXPECT_EQ(order, (std::vector<std::string>{"backgroundS", "line1", "flag", "mode", "b_Play"}));

    auto flag = page->placedAs<TextField>("flag");
    EXPECT_EQ(flag->text(), "S");   // the page's override
    EXPECT_FALSE(flag->visible());  // the shared file's value
    EXPECT_EQ(page->placedAs<TextField>("mode")->text(), "1");
    auto line = page->placedAs<TextField>("line1");
    EXPECT_EQ(line->textColor(), 0xFFD166u);
    EXPECT_EQ(line->format().size, 40);
    EXPECT_EQ(line->align(), TextAlign::Right);
    EXPECT_EQ(line->boxWidth(), 900);
    EXPECT_TRUE(line->wordWrap());
    EXPECT_EQ(line->format().digits, DigitShapes::Persian);
    EXPECT_EQ(flag->format().digits, DigitShapes::Latin);

    // The layer states no size in the JSON: 100 by 50 comes from the rect it draws.
    Rect bg = page->placed("backgroundS")->localBounds();
    EXPECT_EQ(bg.width, 100);
    EXPECT_EQ(bg.height, 50);
    auto button = page->placedAs<Button>("b_Play");
    // The cast gives null when the button's first child isn't an Art, and the ASSERT then stops
    // the test before dot is dereferenced.
    auto dot = std::dynamic_pointer_cast<Art>(button->childAt(0));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->symbol(), "Dot");
    EXPECT_EQ(dot->x(), 3);
    // -5 comes from the bounds in book.json; the SVG file declares only a width and a height.
    EXPECT_EQ(dot->localBounds().x, -5);
    EXPECT_TRUE(fs::path(dot->source()).is_absolute() || fs::exists(dot->source()));
    EXPECT_EQ(fs::path(dot->source()).filename(), "dot.svg");

    page->gotoAndStop(8);  // the closing label ends line1's span
    EXPECT_EQ(page->childByName("line1"), nullptr);

    // Read from the descriptions, without building a clip. baseFile is relative to the book
    // folder, though pageA.json names its base relative to its own folder, as "template.json".
    Book desktop = loadBook(folder.dir, "desktop");
    EXPECT_EQ(desktop.desc("pageA").object("mode")->object->text, "0");
    EXPECT_EQ(desktop.desc("pageA").baseFile, "pages/template.json");
}

// Sits right at one limit and well inside the other: 32 levels are allowed and 33 refused, and the
// fan's objects stay under 200,000. The refusing side of both is among the cases of the next test.
TEST(AuthoredBook, NestingAndPlacementsUpToTheLimitsLoad) {
    auto files = goodBook();
    chainOfSymbols(files.at("book.json"), 31);  // with the root, 32 deep
    fanOut(files.at("book.json"), 5);           // 111,110 objects under L0
    BookFolder folder(files);
    Book book = loadBook(folder.dir, "phone");
    ClipPtr root = book.makeRoot();
    root->enterFirstFrame();
    int depth = 1;  // the root
    // Starts at S0 and steps down through the children named next. S30 has none, so childByName
    // gives null, the cast keeps it null, and the walk ends after 31 clips, 32 with the root.
    for (auto c = root->placedAs<Clip>("chain"); c;
         c = std::dynamic_pointer_cast<Clip>(c->childByName("next")))
        ++depth;
    EXPECT_EQ(depth, 32);
}

// One way to break a book. If both edit and raw were set, raw would win, because BookFolder writes
// it last. With neither, as in the case of the edition 'tablet', the book stays good and the
// edition asked for is the fault. All parts in expected must appear in the message, in any order.
struct BadCase {
    const char* what;
    std::string file;                 // the file the case edits
    std::function<void(json&)> edit;  // or, when empty,
    std::string raw;                  // the file's whole text
    std::string edition = "phone";
    std::vector<std::string> expected;  // parts of the one-line message
};

TEST(AuthoredBook, EachFaultGivesOneLineNamingTheFileThePlaceAndWhatIsWrong) {
    const std::string page = "pages/pageA.json";
    std::string hugeDesign = goodBook().at("book.json").dump();
    // A json number can't hold 1e400, so the dumped text is changed instead. dump() without an
    // indent writes no blanks, hence none in the search text, whose length is 11.
    hugeDesign.replace(hugeDesign.find("[2050,1325]"), 11, "[1e400,1325]");
    // Two places can be traced. In the chain the root is level 1 and S30 level 32, so S30 placing
    // S31 is the first step too deep. In the fan of seven levels L6 places 10 objects, L5 110, L4
    // 1,110, L3 11,110 and L2 111,110. Each clip in L1 therefore counts 111,111, and two make
    // 222,222, above 200,000, which puts the fault at objects[1].
    const std::vector<BadCase> cases = {
        {"unknown kind",
         page,
         [](json& j) { j["objects"][1]["kind"] = "txt"; },
         "",
         "phone",
         {"pageA.json: objects[1].kind: unknown kind 'txt'"}},
        {"unknown field",
         page,
         [](json& j) { j["objects"][1]["colour"] = "#FFFFFF"; },
         "",
         "phone",
         {"pageA.json: objects[1].colour: unknown field 'colour'"}},
        {"span outside the timeline",
         page,
         [](json& j) {
             j["objects"][1]["span"] = {3, 50};
         },
         "",
         "phone",
         {"pageA.json: objects[1].span: frames 3..50 lie outside the frames 1..10 of 'pageA'"}},
        {"span ends before it starts",
         page,
         [](json& j) {
             // Braces led by a text still make a list here: nlohmann builds an object only when
             // each element is itself a pair led by a text, as in the push_back cases below. payan
             // is frame 8, so the span would run from 8 back to 4.
             j["objects"][1]["span"] = {"payan", 4};
         },
         "",
         "phone",
         {"objects[1].span: the span ends (frame 4) before it starts (frame 8)"}},
        {"unknown label in a span",
         page,
         [](json& j) {
             j["objects"][1]["span"] = {"nosuch", "end"};
         },
         "",
         "phone",
         {"objects[1].span[0]: unknown label 'nosuch'"}},
        {"two labels on one frame",
         page,
         [](json& j) { j["labels"][1]["frame"] = 8; },
         "",
         "phone",
         {"pageA.json: labels[1].frame: two labels on frame 8 ('payan' and 's01_2')"}},
        {"label outside the timeline",
         page,
         [](json& j) { j["labels"][0]["frame"] = 12; },
         "",
         "phone",
         {"labels[0].frame: frame 12 lies outside the timeline's frames 1..10"}},
        {"unknown digit shapes",
         page,
         [](json& j) { j["objects"][1]["digits"] = "arabic"; },
         "",
         "phone",
         {"objects[1].digits: unknown digit shapes 'arabic' (known: latin, persian)"}},
        {"bad type",
         page,
         [](json& j) { j["objects"][1]["x"] = "10"; },
         "",
         "phone",
         {"objects[1].x: expected a number, found a text"}},
        {"bad colour",
         page,
         [](json& j) { j["objects"][1]["color"] = "gold"; },
         "",
         "phone",
         {"objects[1].color: expected a colour \"#RRGGBB\""}},
        {"override changes the kind",
         page,
         [](json& j) { j["objects"][0]["kind"] = "shape"; },
         "",
         "phone",
         {"objects[0].kind: 'flag' is a text in the shared file"}},
        {"a name used twice",
         page,
         [](json& j) {
             j["objects"].push_back({{"kind", "shape"}, {"name", "line1"}});
         },
         "",
         "phone",
         {"pageA.json: objects[2].name: the name 'line1' is used by objects[1] too"}},
        {"missing art file",
         "book.json",
         [](json& j) { j["art"]["Dot"]["file"] = "art/nope.svg"; },
         "",
         "phone",
         {"book.json: art.Dot.file: no such file", "art/nope.svg"}},
        {"path outside the folder",
         "book.json",
         [](json& j) { j["symbols"]["pageA"] = "../x.json"; },
         "",
         "phone",
         {"book.json: symbols.pageA: the path '../x.json' leads outside the book folder"}},
        {"missing page file",
         "book.json",
         [](json& j) { j["symbols"]["pageA"] = "pages/none.json"; },
         "",
         "phone",
         {"pages/none.json: no such file"}},
        {"unknown symbol",
         "book.json",
         [](json& j) { j["symbols"]["Root"]["objects"][0]["symbol"] = "pageB"; },
         "",
         "phone",
         {"book.json: symbols.Root.objects[0].symbol: unknown symbol 'pageB'"}},
        {"a symbol placing itself",
         page,
         [](json& j) {
             // The ring closes across two files: Root in book.json places pageA, and this makes
             // pageA place Root again.
             j["objects"].push_back({{"kind", "clip"}, {"name", "again"}, {"symbol", "Root"}});
         },
         "",
         "phone",
         {"pageA.json: objects[2]: the symbol 'Root' places itself (Root > pageA > Root)"}},
        {"an override of nothing in the shared file",
         page,
         [](json& j) {
             // An entry without a kind overrides the shared object of that name. None is called
             // ghost, so the missing kind becomes the fault.
             j["objects"].push_back({{"name", "ghost"}, {"text", "x"}});
         },
         "",
         "phone",
         {"pageA.json: objects[2]: the field 'kind' is missing (the shared file "
          "'pages/template.json' has no object "
          "named 'ghost')"}},
        {"no text for an edition",
         "pages/template.json",
         [](json& j) { j["objects"][3]["text"].erase("desktop"); },
         "",
         "phone",
         {"template.json: objects[3].text: no text for the edition 'desktop'"}},
        {"unknown drawing command",
         "pages/template.json",
         [](json& j) { j["objects"][0]["draw"][1][0] = "square"; },
         "",
         "phone",
         {"template.json: objects[0].draw[1][0]: unknown drawing command 'square'"}},
        {"drawing command with too few values",
         "pages/template.json",
         [](json& j) {
             // The command's name isn't counted, so this list holds two values.
             j["objects"][0]["draw"][1] = {"rect", 0, 0};
         },
         "",
         "phone",
         {"objects[0].draw[1]: 'rect' takes 4 values, found 2"}},
        {"children nested without end",
         "pages/template.json",
         [](json& j) {
             // One layer wrapped 20 times gives 21 nested layers, past the 16 allowed.
             json nested = {{"kind", "layer"}};
             for (int i = 0; i < 20; ++i)
                 nested = {{"kind", "layer"}, {"children", json::array({nested})}};
             // backgroundS has no children in goodBook; indexing creates the entry as null, and
             // push_back turns null into a list.
             j["objects"][0]["children"].push_back(nested);
         },
         "",
         "phone",
         {"template.json: objects[0].children[0].children[0]",
          "children nest deeper than 16 levels"}},
        {"design size not positive",
         "book.json",
         [](json& j) { j["designSize"] = {2050, 0}; },
         "",
         "phone",
         {"book.json: designSize: expected a positive [width, height]"}},
        {"design size of one value",
         "book.json",
         [](json& j) { j["designSize"] = {2050}; },
         "",
         "phone",
         {"book.json: designSize: expected a positive [width, height]"}},
        {"design size not a number",
         "book.json",
         [](json& j) { j["designSize"] = {"wide", 1325}; },
         "",
         "phone",
         {"book.json: designSize[0]: expected a number, found a text"}},
        {"design size beyond any number",
         "book.json",
         nullptr,
         hugeDesign,
         "phone",
         {"book.json: designSize[0]: the number '1e400' is too large"}},
        {"background not a colour",
         "book.json",
         [](json& j) { j["background"] = "navy"; },
         "",
         "phone",
         {"book.json: background: expected a colour \"#RRGGBB\""}},
        {"a chain of 30,000 symbols, each placing the next",
         "book.json",
         [](json& j) { chainOfSymbols(j, 30000); },
         "",
         "phone",
         {"book.json: symbols.S30.objects[0]: placing 'S31' here nests symbols more than 32 deep"}},
        {"nested placements that fan out to 10^7 objects",
         "book.json",
         [](json& j) { fanOut(j, 7); },  // 10^7 objects if built
         "",
         "phone",
         {"book.json: symbols.L1.objects[1]: 'L1' places more than 200000 objects up to here"}},
        {"a number too large for a double",
         page,
         nullptr,
         R"({"frames": 10, "objects": [{"kind": "text", "x": 1e400}]})",
         "phone",
         {"pageA.json: objects[0].x: the number '1e400' is too large"}},
        {"a number too large for a double, in a list",
         page,
         nullptr,
         R"({"frames": 10, "naturalSize": [4500, -1e400]})",
         "phone",
         {"pageA.json: naturalSize[1]: the number '-1e400' is too large"}},
        {"a value nested 100,000 lists deep",
         page,
         nullptr,
         deeplyNested(100000),
         "phone",
         {"pageA.json: objects[0].x: expected a number, found a list"}},
        {"a frame rate far below one a second",
         "book.json",
         [](json& j) { j["frameRate"] = 1e-300; },
         "",
         "phone",
         {"book.json: frameRate: a frame rate lies from 1 to 240 frames a second, found 1e-300"}},
        {"a frame rate above the window's pace",
         "book.json",
         [](json& j) { j["frameRate"] = 1000; },
         "",
         "phone",
         {"book.json: frameRate: a frame rate lies from 1 to 240", "found 1000"}},
        {"a label given twice among 220,000",
         page,
         manyLabels,
         "",
         "phone",
         {"pageA.json: labels[220002].name: the label 'x5' is given twice"}},
        {"unknown edition asked for",
         page,
         nullptr,
         "",
         "tablet",
         {"book.json: editions: no edition 'tablet' (this book has: phone, desktop)"}},
        {"malformed file",
         page,
         nullptr,
         "{\"frames\": 10,\n \"labels\": [}",
         "phone",
         {"pageA.json: parse error at line 2"}},
        {"a field given twice",
         page,
         nullptr,
         R"({"frames": 10, "objects": [{"kind": "text"}, {"kind": "text", "x": 1, "x": 2}]})",
         "phone",
         {"pageA.json: objects[1].x: field 'x' is given twice"}},
    };
    // Each round breaks a new copy of the good book, so an edit can't reach the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto files = goodBook();
        std::map<std::string, std::string> raw;
        if (c.edit) c.edit(files.at(c.file));
        if (!c.raw.empty()) raw[c.file] = c.raw;
        BookFolder folder(files, raw);
        try {
            // Loading alone has to throw; nothing is built from the book. ADD_FAILURE isn't fatal,
            // so the remaining cases still run, while an exception of another type isn't caught
            // here and ends the test.
            loadBook(folder.dir, c.edition);
            ADD_FAILURE() << "loaded without an error";
        } catch (const AuthoredError& e) {
            std::string message = e.what();
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            for (const auto& part : c.expected)
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
}

// A <use> chain in which each group draws the one before twice: 2^STEPS elements.
std::string doublingUses(int steps) {
    // The two uses in a group spell the reference differently, xlink:href and plain href, and the
    // count doubles only if both are followed. The text grows by one group a step: 10 steps draw
    // 1,024 rects, within the 20,000 elements allowed, and 29 would draw 536,870,912.
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                      "<defs><rect id='g0' width='1' height='1'/>";
    for (int k = 1; k <= steps; ++k)
        svg += "<g id='g" + std::to_string(k) + "'><use xlink:href='#g" + std::to_string(k - 1) +
               "'/><use href='#g" + std::to_string(k - 1) + "'/></g>";
    return svg + "</defs><use href='#g" + std::to_string(steps) + "'/></svg>";
}

// Returns an SVG of empty groups, one inside the other. The test uses 60 and 100, on either side
// of the limit of 64.
std::string nestedGroups(int depth) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'>";
    for (int k = 0; k < depth; ++k) svg += "<g>";
    for (int k = 0; k < depth; ++k) svg += "</g>";
    return svg + "</svg>";
}

// Pictures are outside work for the SVG library (a 2 KB <use> chain held it for
// minutes): each is read and bounded at load, and a fault names the file.
TEST(AuthoredBook, ArtThatCannotBeReadOrDeclaresTooMuchWorkIsRefusedNamingItsFile) {
    // The entity's text is markup, so each &dot; becomes a circle element, and such a picture has
    // to load.
    const std::string entities =
        "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY dot \"<circle r='1'/>\">]>"
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>&dot;&dot;</svg>";
    // Each entity holds the one before four times, so a few hundred bytes stand for 4^12 =
    // 16,777,216 groups. The refusal expected is that the file can't be read, not that it has too
    // many elements.
    std::string laughs = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a0 \"<g/>\">";
    for (int k = 1; k <= 12; ++k)
        laughs += "<!ENTITY a" + std::to_string(k) + " \"" + std::string("&a") + std::to_string(k - 1) + ";" +
                  "&a" + std::to_string(k - 1) + ";&a" + std::to_string(k - 1) + ";&a" + std::to_string(k - 1) + ";\">";
    laughs += "]><svg xmlns='http://www.w3.org/2000/svg'>&a12;</svg>";
    // In the size case the comment alone holds 2^20 = 1048576 letters, so the tags around it take
    // the file over the limit.
    const struct {
        const char* what;
        std::string svg;
        std::string expected;  // empty: it loads
    } cases[] = {
        {"not an SVG at all", "this is not an svg", "cannot be read as SVG"},
        {"XML of another kind", "<html xmlns='http://www.w3.org/1999/xhtml'/>", "cannot be read as SVG: its root element is <html>, not <svg>"},
        {"a <use> chain of 2^10", doublingUses(10), ""},
        {"a <use> chain of 2^29", doublingUses(29), "has more than 20000 elements when its <use> references are expanded"},
        {"groups 60 deep", nestedGroups(60), ""},
        {"groups 100 deep", nestedGroups(100), "nests elements deeper than 64"},
        {"a <use> of itself", "<svg xmlns='http://www.w3.org/2000/svg'><g id='a'><use href='#a'/></g></svg>",
         "has a <use> that refers to itself"},
        {"over a MiB", "<svg xmlns='http://www.w3.org/2000/svg'><!--" + std::string(1 << 20, 'x') + "--></svg>",
         "is larger than 1048576 bytes"},
        {"entities that draw", entities, ""},
        {"entities that expand 4^12 times", laughs, "cannot be read as SVG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BookFolder folder(goodBook(), {{"art/dot.svg", c.svg}});
        try {
            loadBook(folder.dir, "phone");
            EXPECT_EQ(c.expected, "") << "loaded";
        } catch (const AuthoredError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("book.json: art.Dot.file: the picture '"), std::string::npos) << message;
            EXPECT_NE(message.find("art/dot.svg' " + c.expected), std::string::npos) << message;
            // An empty expected would match in the find above, so this line is what reports a
            // picture that should have loaded.
            EXPECT_NE(c.expected, "") << message;
        }
    }
}

// What stands where a content file should be is named, and what a file says is
// shown with its control characters escaped.
TEST(AuthoredBook, AFileThatIsNoFileIsNamedForWhatItIsAndControlsAreShownEscaped) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::string expected;
    } cases[] = {
        {"a folder", [](const fs::path& f) { fs::create_directories(f); }, "pages/pageA.json: is a folder, not a file"},
        {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "pages/pageA.json: is a named pipe, not a file"},
        {"a symbolic link loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         "pages/pageA.json: is a symbolic link loop"},
        {"an ESC in a name",
         [](const fs::path& f) { std::ofstream(f) << R"({"frames": 10, "objects": [{"kind": "red\u001b[31m"}]})"; },
         "unknown kind 'red\\x1b[31m'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto files = goodBook();
        // Leaves the path free for make, while template.json still causes the pages folder to be
        // created.
        files.erase("pages/pageA.json");
        BookFolder folder(files);
        c.make(folder.dir / "pages/pageA.json");
        try {
            loadBook(folder.dir, "phone");
            ADD_FAILURE() << "loaded without an error";
        } catch (const AuthoredError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
        }
    }
}

TEST(AuthoredBook, APageCarriesItsPromptAsWritten) {
    auto files = goodBook();
    // Blanks, the double one included, and the non-joiner stay as they are.
    const std::string prompt = "سلام  می‌شود. ";
    files.at("pages/pageA.json")["prompt"] = prompt;
    BookFolder folder(files);
    Book book = loadBook(folder.dir, "phone");
    // Stops here when there is no prompt, since the next line dereferences it.
    ASSERT_TRUE(book.desc("pageA").prompt);
    EXPECT_EQ(*book.desc("pageA").prompt, prompt);
    EXPECT_EQ(book.desc("pageA").promptPlace.path, "prompt");
    // A symbol that gives no prompt has none, which differs from an empty text: that one is
    // refused.
    EXPECT_FALSE(book.desc("Root").prompt);
}

// Positions count characters from 1, not bytes: the four letters of سلام take 8 bytes in UTF-8,
// yet a bracket after them is at character 5. A CR LF pair is reported at its CR. U+2028 counts as
// a line break too, and the digit rule reaches beyond 0 to 9. The last entry is a list, so it
// fails on its type.
TEST(AuthoredBook, APromptIsOneLineWithoutBracketsOrDigitsEndingInABlank) {
    const std::pair<json, std::string> faults[] = {
        {"سلام", "the prompt of 'pageA' does not end in a blank"},
        {"", "the prompt of 'pageA' does not end in a blank"},
        {"[سلام] ", "the prompt of 'pageA' holds a square bracket at character 1"},
        {"سلام] ", "the prompt of 'pageA' holds a square bracket at character 5"},
        {"سلام\n ", "the prompt of 'pageA' holds a line break at character 5"},
        {"سلام\r\n ", "holds a line break at character 5"},
        {"سلام\u2028 ", "holds a line break at character 5"},
        {"x = 2 ", "the prompt of 'pageA' holds the digit '2' at character 5; a prompt spells its numbers out"},
        {"شش ۶ ", "holds the digit '۶' at character 4"},          // a Persian six
        {"شش \u0666 ", "holds the digit '\u0666' at character 4"},  // an Arabic-Indic six
        {"تی₁ ", "holds the digit '₁' at character 3"},            // a subscript one
        {json::array({"سلام "}), "prompt: expected a text, found"},
    };
    for (const auto& [prompt, expected] : faults) {
        SCOPED_TRACE(prompt.dump());
        auto files = goodBook();
        files.at("pages/pageA.json")["prompt"] = prompt;
        BookFolder folder(files);
        try {
            loadBook(folder.dir, "phone");
            ADD_FAILURE() << "loaded without an error";
        } catch (const AuthoredError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("pageA.json: prompt: "), std::string::npos) << message;
            EXPECT_NE(message.find(expected), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace zv::book
