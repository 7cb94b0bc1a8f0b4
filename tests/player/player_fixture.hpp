#pragma once
// A small book for the page template's tests: the root's shared fields, one question
// page (page0_1_1_M) and its spread menu (page0_1_D) on the template, the other pages
// plain clips; the store never answers, so no spread shows unless a test plays one.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "player/question_player.hpp"
#include "services/services.hpp"
#include "shell/app_root.hpp"
#include "stage/art.hpp"
#include "stage/button.hpp"
#include "stage/graphics.hpp"
#include "stage/stage.hpp"
#include "stage/stage_error.hpp"
#include "support/fake_store.hpp"

namespace zv::player::testing {

struct Region {
    double left = 0, right = 2050, up = 0, down = 1325;
};

struct PageSpec {
    int frames = 300;
    std::vector<stage::FrameLabel> labels;
    std::map<std::string, std::string> settings;  // over the defaults below
    stage::Rect mobileTrack = stage::Rect::of(100, 500, 640, 10);
    stage::Rect monitorTrack = stage::Rect::of(100, 500, 640, 10);
    stage::Rect deviceTrack = stage::Rect::of(100, 500, 640, 10);
    Region monitor, mobile;
    std::vector<std::string> tabButtons;  // a menu's; selI comes with them
    std::vector<stage::AuthoredObject> content;  // the page's own objects, above the template's
};

// The sentences of the navigation examples: labels at 3, 40, 100, 160 and 220.
inline std::vector<stage::FrameLabel> stepLabels() {
    return {{"s01_0", 3}, {"s02_1", 40}, {"pasokh_0", 100}, {"s03_2", 160}, {"payan", 220}};
}

inline std::map<std::string, std::string> defaultSettings() {
    return {{"MobileV", "0"},          {"DirectViewV", "1"},   {"StopSoundV", "0"},   {"LoopKaghazV", "0"},
            {"TozihPayeeeV", "0"},     {"DetectFormV", "0"},   {"SoalJavab", "S"},    {"m_Type", "L"},
            {"i_TotalFrames", "250"},  {"m_MultiExplainType", "1"}, {"WidthL", "1600"}, {"HeightL", "1000"},
            {"WidthR", "1500"},        {"HeightR", "900"},     {"m_XLinit", "10"},    {"m_YLinit", "20"},
            {"m_XRinit", "2300"},      {"m_YRinit", "40"},     {"m_ScaleLogoMonitor", "0.6"},
            {"m_ScaleLogoDevice", "0.5"}, {"m_SiteColorVR", "0"}, {"m_TabNum", "1"}, {"m_TabNumG", "1"},
            {"m_ExplainType", "0"},    {"m_Left", "1"},        {"m_width", ""},       {"m_hight", ""}};
}

inline stage::AuthoredObject authored(std::string name, int first, int last, std::function<stage::ObjectPtr()> make) {
    return {std::move(name), first, last, std::move(make)};
}

inline stage::AuthoredObject textObject(std::string name, std::string value, int first, int last) {
    return authored(name, first, last, [value] {
        auto f = std::make_shared<stage::TextField>();
        f->setText(value);
        f->setVisible(false);
        return f;
    });
}

inline stage::AuthoredObject rectObject(std::string name, stage::Rect r, int first, int last) {
    return authored(name, first, last, [r] {
        auto s = std::make_shared<stage::Shape>();
        s->graphics().beginFill(0x3A5A80);
        s->graphics().drawRoundRect(0, 0, r.width, r.height, 0, 0);
        s->graphics().endFill();
        s->setX(r.x);
        s->setY(r.y);
        return s;
    });
}

inline stage::AuthoredObject markerObject(std::string name, double x, double y, int first, int last) {
    return authored(name, first, last, [x, y] {
        auto s = std::make_shared<stage::Shape>();
        s->setX(x);
        s->setY(y);
        return s;
    });
}

inline stage::AuthoredObject buttonObject(std::string name, double x, double y, int first, int last) {
    return authored(name, first, last, [x, y] {
        auto b = std::make_shared<stage::Button>();
        auto face = std::make_shared<stage::Shape>();
        face->graphics().beginFill(0x2266AA);
        face->graphics().drawRoundRect(0, 0, 100, 100, 10, 10);
        face->graphics().endFill();
        b->addChild(face);
        b->setX(x);
        b->setY(y);
        return b;
    });
}

inline stage::AuthoredObject layerObject(std::string name, int first, int last, bool visible = true) {
    return authored(name, first, last, [visible] {
        auto c = std::make_shared<stage::Container>();
        c->setVisible(visible);
        return c;
    });
}

// The template's common objects on frames 2 to the end, as the content gives them.
inline std::shared_ptr<stage::Timeline> pageTimeline(const PageSpec& spec) {
    auto t = std::make_shared<stage::Timeline>();
    t->totalFrames = spec.frames;
    t->labels = spec.labels;
    const int a = 2, z = spec.frames;
    auto& o = t->objects;
    o.push_back(layerObject("backgroundS", a, z));
    for (const char* n : {"Beam1", "Beam2", "Beam3", "Beam4"}) o.push_back(layerObject(n, a, z, false));
    o.push_back(layerObject("EnglishText", a, z, false));
    o.push_back(layerObject("PersianText", a, z, false));
    o.push_back(layerObject("ArabicText", a, z, false));
    double bx = 640;
    for (const char* n : {"b_PreviousSentense", "b_NextSentense", "b_Play", "b_Pause", "b_Stop"}) {
        o.push_back(buttonObject(n, bx, 1345, a, z));
        bx += 160;
    }
    o.push_back(rectObject("SliderDevice", spec.deviceTrack, a, z));
    o.push_back(rectObject("SliderMonitor", spec.monitorTrack, a, z));
    o.push_back(rectObject("SliderMobile", spec.mobileTrack, a, z));
    o.push_back(markerObject("Mokolak", -300, -300, a, z));
    auto sides = [&](const char* kind, const Region& r) {
        std::string k = kind;
        o.push_back(markerObject("LeftSide" + k, r.left, 662.5, a, z));
        o.push_back(markerObject("RightSide" + k, r.right, 662.5, a, z));
        o.push_back(markerObject("UpSide" + k, 1025, r.up, a, z));
        o.push_back(markerObject("DownSide" + k, 1025, r.down, a, z));
    };
    sides("Monitor", spec.monitor);
    sides("Mobile", spec.mobile);
    o.push_back(markerObject("LogoPlaceMonitor", 1835.5, 1245.25, a, z));
    o.push_back(markerObject("LogoPlaceDevice", 1800, 1200, a, z));
    o.push_back(markerObject("WebSitePlaceMonitor", 40, 1262, a, z));
    o.push_back(markerObject("WebSitePlaceDevice", 40, 1262, a, z));
    o.push_back(authored("WebsitePlaceMobile", a, z, [] {
        auto s = std::make_shared<stage::Shape>();
        s->setAlpha(0);
        return s;
    }));
    auto settings = defaultSettings();
    for (auto& [k, v] : spec.settings) settings[k] = v;
    for (auto& [k, v] : settings) o.push_back(textObject(k, v, a, z));
    if (!spec.tabButtons.empty()) {
        o.push_back(markerObject("selI", 0, 0, a, z));
        double y = 200;
        for (const auto& b : spec.tabButtons) {
            o.push_back(buttonObject(b, 400, y, a, z));
            y += 200;
        }
    }
    o.insert(o.end(), spec.content.begin(), spec.content.end());
    return t;
}

// A question page that records its hooks; it ends into the first spread's menu. On
// the page template itself (TestQuestion), or on a page class that fills more hooks.
template <class Page>
class TestPageOf : public Page {
public:
    using Page::Page;
    using Page::endQuestion;
    void MultiMediaCode() override {
        ++scriptRuns;
        if (script) script(*this);
    }
    double SelectTab(double direction, std::int32_t tab) override {
        tabCalls.emplace_back(direction, tab);
        return tabAnswer;
    }
    void StopFunction() override {
        ++stops;
        endQuestion("page0_1_D");
    }
    void ChangeAlpha() override { ++alphaCalls; }
    void LoopKadrKaghaz() override { ++paperLoops; }
    void PreView() override {
        if (preView) preView(*this);
    }

    int scriptRuns = 0, stops = 0, alphaCalls = 0, paperLoops = 0;
    double tabAnswer = 7;
    std::vector<std::pair<double, std::int32_t>> tabCalls;
    std::function<void(TestPageOf&)> script;
    std::function<void(TestPageOf&)> preView;  // the title-card hook, empty unless set
};

// The overlay hooks, counted: the template leaves their bodies to the page class.
template <class Page>
class CountsOverlays : public Page {
public:
    using Page::Page;
    void LoadLogo() override { ++logoLoads; }
    void LoadSite() override { ++siteLoads; }
    void CloseOverlays() override { ++overlayCloses; }
    int logoLoads = 0, siteLoads = 0, overlayCloses = 0;
};

using TestQuestion = TestPageOf<CountsOverlays<QuestionPlayer>>;

// A spread menu: it stands on frame 2 after its start and dims its tabs by view.
class TestMenu : public CountsOverlays<QuestionPlayer> {
public:
    TestMenu(std::shared_ptr<const stage::Timeline> t, const PageEnvironment& env, std::vector<std::string> tabs)
        : CountsOverlays(std::move(t), env), tabs_(std::move(tabs)) {}
    void ChangeAlpha() override {
        std::vector<std::string_view> views(tabs_.begin(), tabs_.end());
        showTabAlphas(views);
    }

protected:
    void finishSetUp() override { stop(); }

private:
    std::vector<std::string> tabs_;
};

inline PageSpec menuSpec() {
    PageSpec m;
    m.frames = 2;
    m.settings = {{"SoalJavab", "D"}, {"m_Type", "B"}, {"DetectFormV", "1"}, {"i_TotalFrames", "2"}};
    m.tabButtons = {"page0_1_1_B", "page0_1_2_B"};
    return m;
}

struct BookSpec {
    PageSpec question;
    PageSpec menu = menuSpec();
    // The first spread menu's class; TestMenu when empty.
    std::function<stage::ClipPtr(std::shared_ptr<const stage::Timeline>, const PageEnvironment&)> menuClass;
    std::string rootMobile = "1";
    std::string rootExplainType = "0";
};

// The fixture with its question on the page class `Question`.
template <class Question>
class PlayerFixtureOf : public ::testing::Test {
protected:
    std::unique_ptr<stage::Stage> stageHolder;
    std::shared_ptr<services::FakeStoreFactory> stores;
    std::shared_ptr<shell::AppRoot> root;
    int artMade = 0;
    services::OverlayLoading* overlays = nullptr;  // what the pages load their overlays with
    // The owner of the test's services, as the session is of the book's: the pages
    // hold them weakly through it, and find them gone once it is reset.
    std::shared_ptr<int> servicesLife = std::make_shared<int>(0);
    std::function<std::string(const std::string&)> prompt;  // the pages' prompt texts
    // Failures that the boundary caught; a test that provokes some says how many.
    std::size_t expectedFailures = 0;

    void TearDown() override { clear(); }
    // The book goes before its stage, and the old stage before a new one.
    void clear() {
        if (stageHolder) {
            EXPECT_EQ(stage().scheduler().failures(), expectedFailures) << "failures caught by the boundary";
        }
        root.reset();
        stores.reset();
        stageHolder.reset();
    }

    virtual PageEnvironment environment() {
        PageEnvironment env;
        env.art = [this](const std::string& symbol) -> stage::ObjectPtr {
            if (symbol != "Logo_Persian") throw stage::StageError("no art '" + symbol + "'");
            ++artMade;
            auto art = std::make_shared<stage::Art>(symbol, "", stage::Rect::of(0, 0, 300, 110));
            art->setName(symbol);
            return art;
        };
        if (overlays) env.overlays = services::heldBy(servicesLife, *overlays);
        env.prompt = prompt;
        return env;
    }

    // The classes of the two template pages; a test of another layer gives its own.
    virtual stage::ClipPtr makeQuestion(std::shared_ptr<const stage::Timeline> t, const PageEnvironment& env) {
        return std::make_shared<Question>(std::move(t), env);
    }
    virtual stage::ClipPtr makeMenu(std::shared_ptr<const stage::Timeline> t, const PageEnvironment& env,
                                    std::vector<std::string> tabs) {
        return std::make_shared<TestMenu>(std::move(t), env, std::move(tabs));
    }

    void build(const BookSpec& book) {
        clear();
        stageHolder = std::make_unique<stage::Stage>();
        stores = std::make_shared<services::FakeStoreFactory>(stageHolder->scheduler());
        stage().setDesignSize({2050, 1325});
        stage().display().screenResolution = {2050, 1325};
        stage().display().fullScreenSize = {2050, 1325};
        auto rootTimeline = std::make_shared<stage::Timeline>();
        auto& objs = rootTimeline->objects;
        objs.push_back(textObject("ButtonV", "1", 1, 1));
        objs.push_back(textObject("DirectViewV", "0", 1, 1));
        objs.push_back(textObject("m_ExplainType", book.rootExplainType, 1, 1));
        objs.push_back(textObject("m_Mobile", book.rootMobile, 1, 1));
        objs.push_back(textObject("m_Page", "1", 1, 1));
        objs.push_back(textObject("m_TabNum", "1", 1, 1));
        auto plain = std::make_shared<stage::Timeline>();
        plain->totalFrames = 5;
        auto questionTimeline = pageTimeline(book.question);
        auto menuTimeline = pageTimeline(book.menu);
        PageEnvironment env = environment();
        auto tabs = book.menu.tabButtons;
        auto menuClass = book.menuClass;
        for (const char* name : shell::AppRoot::kPages) {
            std::string n = name;
            objs.push_back(authored(n, 1, 1, [=, this]() -> stage::ObjectPtr {
                stage::ClipPtr c;
                if (n == "page0_1_1_M") c = makeQuestion(questionTimeline, env);
                else if (n == "page0_1_D" && menuClass) c = menuClass(menuTimeline, env);
                else if (n == "page0_1_D") c = makeMenu(menuTimeline, env, tabs);
                else c = std::make_shared<stage::Clip>(plain);
                c->setNaturalSize(4500, 3000);
                return c;
            }));
        }
        shell::ShellEnvironment shellEnv;
        shellEnv.scheduler = &stageHolder->scheduler();
        shellEnv.display = &stageHolder->display();
        shellEnv.stores = stores;
        shellEnv.dataFolder = "/zorvelan-test/data";
        root = std::make_shared<shell::AppRoot>(rootTimeline, shellEnv);
        stageHolder->setRoot(root);
        run([&] { root->enterFirstFrame(); });
    }

    // A desktop question with these labels, started, with its sentence table.
    void buildSteppingQuestion(std::vector<stage::FrameLabel> labels, int frames, std::string explainType = "0") {
        BookSpec book;
        book.rootMobile = "0";
        book.rootExplainType = std::move(explainType);
        book.question.frames = frames;
        book.question.labels = std::move(labels);
        book.question.settings = {{"i_TotalFrames", std::to_string(frames - 1)}};
        build(book);
        start(question());
        run([&] { question().CreateQuestionAndAnswerAndSeperatorBoxes(); });
    }
    // The question's playhead on `frame`, stopped, with the track position of that frame.
    void standAt(int frame) {
        run([&] {
            question().gotoAndStop(frame);
            question().UpdateSlider();
        });
    }

    stage::Stage& stage() { return *stageHolder; }
    void run(const std::function<void()>& work) { stage().scheduler().runGuarded(work); }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) stage().step();
    }

    Question& question() { return *root->placedAs<Question>("page0_1_1_M"); }
    TestMenu& menu() { return *root->placedAs<TestMenu>("page0_1_D"); }
    std::string rootField(const char* name) { return root->field(name)->text(); }

    // Lands the page on frame 2 at once: its start runs before this returns.
    void start(QuestionPlayer& page) {
        run([&] { page.gotoAndPlay(2); });
    }
    // The routines that a click on the page's button runs, in order.
    void click(QuestionPlayer& page, const char* button) {
        auto b = page.placedAs<stage::Button>(button);
        run([&] {
            b->clickHandlers().runAll([](const auto& h) { h(); });
        });
    }
    // A key handled between ticks, as the window delivers it.
    void key(int code) {
        stage().keyDown(code);
        stage().scheduler().processEvents();
    }
    int countNamed(const stage::Container& c, const std::string& name) {
        int n = 0;
        for (auto& child : c.children())
            if (child->name() == name) ++n;
        return n;
    }
};

using PlayerFixture = PlayerFixtureOf<TestQuestion>;

}  // namespace zv::player::testing
