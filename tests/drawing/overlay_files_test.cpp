/*
 * Drives LoadLogo and LoadSite on a question page and checks which files are asked for, where the
 * two loaders land and what they end up showing. OverlayFiles gives the page a fake loading that
 * records its requests, so placement, path building and timing are checked without reading files.
 * RealOverlayFiles replaces the fake with the background loading over a temporary folder, where
 * results arrive later and the scheduler must be pumped before a loader is inspected. The page's
 * two loaders are the shared state: a load changes their position, scale, background and content,
 * so cases that need a clean start replace them or rebuild the page.
 */
#include <gtest/gtest.h>

#include <optional>

#include "drawing_page_fixture.hpp"
#include "book/overlay_bounds.hpp"
#include "services/background_overlay_loading.hpp"
#include "support/fake_overlay_loading.hpp"
#include "support/pump.hpp"
#include "support/temp_folder.hpp"

namespace zv::player {
namespace {

using drawing::testing::DrawingFixture;

// The defaults describe a loader no marker has touched. An empty background means no backing at
// all, which differs from 0, an opaque black one.
struct Placement {
    double x = 0, y = 0, scale = 1;
    std::optional<std::uint32_t> background;
};

// One scale is compared with both axes, so a loader stretched in one direction fails.
void expectPlaced(const stage::Loader& loader, const Placement& p) {
    EXPECT_EQ(loader.x(), p.x);
    EXPECT_EQ(loader.y(), p.y);
    EXPECT_EQ(loader.scaleX(), p.scale);
    EXPECT_EQ(loader.scaleY(), p.scale);
    EXPECT_EQ(loader.opaqueBackground(), p.background);
}

// A desktop question, started, whose overlays load through `fake`.
class OverlayFiles : public DrawingFixture {
protected:
    // The record grows over a whole test and survives a rebuild by make, so tests compare with a
    // count taken beforehand or expect it to be empty.
    services::FakeOverlayLoading fake;

    void SetUp() override { make(&fake); }
    // The overlays must be set before build, because the pages take their loading while the book
    // is built. A second call builds another book, so fetch question() again afterwards.
    void make(services::OverlayLoading* loading, std::string mobile = "0") {
        overlays = loading;
        testing::BookSpec book;
        book.rootMobile = "0";
        book.question.settings = {{"MobileV", mobile}};
        build(book);
        start(question());
        question().LogoAndSitePrePath = "C:\\Overlays\\";
    }
    // The order matters to the tests: the logo's request is recorded first and the site's second,
    // and the site address ends up above the logo.
    void loadBoth() {
        run([&] {
            question().LoadLogo();
            question().LoadSite();
        });
    }
    // Fresh loaders, as a new start makes them.
    void freshLoaders() {
        // Without new loaders a case would inherit the previous placement: the view without
        // markers expects the origin, but it runs after the device view has put the logo at
        // 1800.5, 1200.25.
        question().drawings.LogoLoader = std::make_shared<stage::Loader>();
        question().drawings.SiteLoader = std::make_shared<stage::Loader>();
    }
    std::vector<std::string> pathsAsked() const {
        std::vector<std::string> paths;
        for (const auto& l : fake.loads()) paths.push_back(l.path);
        return paths;
    }
};

TEST_F(OverlayFiles, EachViewPlacesBothOverlaysByItsRow) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> settings;
        Placement logo, site;
    };
    // The site address is cut toward zero in monitor view, so 100.75 becomes 100 and -20.5 becomes
    // -20, not -21; in device view 40.5 stays. An empty scale gives 0 and an empty colour gives
    // opaque black, not a missing background. 16777217 is 0x1000001, whose low 24 bits are
    // 0x000001.
    const Case cases[] = {
        // Only the site address stands on whole units.
        {"monitor view",
         {{"DirectViewV", "1"}, {"m_ScaleLogoMonitor", "0.6"}, {"m_SiteColorVR", "0xFF8800"}},
         {100.75, -20.5, 0.6, std::nullopt},
         {100, -20, 0.8, 0xFF8800}},
        {"monitor view, empty scale and colour",
         {{"DirectViewV", "1"}, {"m_ScaleLogoMonitor", ""}, {"m_SiteColorVR", ""}},
         {100.75, -20.5, 0, std::nullopt},
         {100, -20, 0.8, 0x000000}},
        {"monitor view keeps a colour's low 24 bits",
         {{"DirectViewV", "1"}, {"m_SiteColorVR", "16777217"}},
         {100.75, -20.5, 0.6, std::nullopt},
         {100, -20, 0.8, 0x000001}},
        {"device view", {{"DirectViewV", "0"}, {"m_ScaleLogoDevice", "0.5"}}, {1800.5, 1200.25, 0.5, 0}, {40.5, 1262.75, 1, 0}},
        // No marker applies: both still load and show at the origin at natural size.
        {"another view", {{"DirectViewV", "2"}}, {0, 0, 1, std::nullopt}, {0, 0, 1, std::nullopt}},
    };
    auto& q = question();
    // The coordinates have fractions so that cutting to whole units shows. Both monitor markers
    // share one point, which makes the logo and the site address differ by that cut alone.
    for (auto [name, x, y] : {std::tuple{"WebSitePlaceMonitor", 100.75, -20.5}, {"LogoPlaceMonitor", 100.75, -20.5},
                              {"WebSitePlaceDevice", 40.5, 1262.75}, {"LogoPlaceDevice", 1800.5, 1200.25}}) {
        q.placed(name)->setX(x);
        q.placed(name)->setY(y);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the defaults first, so one case's settings don't leak into the next. DirectViewV
        // is not in the list because each case sets it.
        for (const char* k : {"m_ScaleLogoMonitor", "m_ScaleLogoDevice", "m_SiteColorVR"})
            q.setFieldText(k, testing::defaultSettings()[k]);
        for (auto& [k, v] : c.settings) q.setFieldText(k, v);
        freshLoaders();
        const std::size_t loadsBefore = fake.loads().size();
        loadBoth();
        EXPECT_EQ(fake.loads().size(), loadsBefore + 2);
        expectPlaced(*q.drawings.LogoLoader, c.logo);
        expectPlaced(*q.drawings.SiteLoader, c.site);
        // Above all else on the page, the site address above the logo.
        EXPECT_EQ(q.childIndex(*q.drawings.SiteLoader), q.numChildren() - 1);
        EXPECT_EQ(q.childIndex(*q.drawings.LogoLoader), q.numChildren() - 2);
    }
}

TEST_F(OverlayFiles, TheFileNamesFollowThePrefixUnchanged) {
    struct Case {
        std::string prefix, language, logo, site;
    };
    // The prefix is joined as plain text, with no separator added and no slash changed:
    // "c:/Overlays/x_" gives "x_logo-english.json" in that folder. An empty language still leaves
    // the hyphen, and the site file name ignores the language.
    const Case cases[] = {
        {"C:\\Overlays\\", "persian", "C:\\Overlays\\logo-persian.json", "C:\\Overlays\\siteadress.json"},
        {"C:\\Overlays\\", "", "C:\\Overlays\\logo-.json", "C:\\Overlays\\siteadress.json"},
        {"c:/Overlays/x_", "english", "c:/Overlays/x_logo-english.json", "c:/Overlays/x_siteadress.json"},
        {"\\Overlays\\", "arabic", "\\Overlays\\logo-arabic.json", "\\Overlays\\siteadress.json"},
        {"/srv/book/", "persian", "/srv/book/logo-persian.json", "/srv/book/siteadress.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix + c.language);
        question().LogoAndSitePrePath = c.prefix;
        question().LanguageStr = c.language;
        const std::size_t before = fake.loads().size();
        loadBoth();
        ASSERT_EQ(fake.loads().size(), before + 2);
        EXPECT_EQ(fake.loads()[before].path, c.logo);
        EXPECT_EQ(fake.loads()[before + 1].path, c.site);
    }
}

// Relative, empty, space-led, URL, network-share and D: prefixes are refused before the loading is
// asked, so the fake records nothing. The loaders are still emptied, placed and added to the page.
TEST_F(OverlayFiles, APrefixThatNamesNoLocalFolderIsAFailedLoad) {
    auto& q = question();
    for (const char* prefix : {"s20", "", "Overlays\\", " C:\\Overlays\\", "http://example.com/overlays/",
                               "file:///C:/Overlays/", "\\\\server\\share\\", "//server/share/", "D:\\Overlays\\"}) {
        SCOPED_TRACE(prefix);
        q.LogoAndSitePrePath = prefix;
        // What the loaders showed goes, as when a new load begins.
        q.drawings.LogoLoader->setContent(std::make_shared<stage::Shape>());
        // Content is put back for each prefix, so a null afterwards is the work of this load and
        // not left from the previous round.
        q.drawings.SiteLoader->setContent(std::make_shared<stage::Shape>());
        loadBoth();
        EXPECT_TRUE(fake.loads().empty());
        EXPECT_EQ(q.drawings.LogoLoader->content(), nullptr);
        EXPECT_EQ(q.drawings.SiteLoader->content(), nullptr);
        // Placed and on the page all the same.
        EXPECT_TRUE(q.hasChild(*q.drawings.LogoLoader));
        EXPECT_TRUE(q.hasChild(*q.drawings.SiteLoader));
        EXPECT_EQ(q.drawings.SiteLoader->scaleX(), 0.8);
    }
}

// The page holds the overlay loading weakly: once its owner has gone, a load fails.
TEST_F(OverlayFiles, OverlaysWhoseServicesHaveGoneAreAFailedLoad) {
    auto& q = question();
    q.drawings.LogoLoader->setContent(std::make_shared<stage::Shape>());
    // Only the lifetime token ends here; the fake itself still exists, so its empty record shows
    // that the page checks the token before calling.
    servicesLife.reset();
    loadBoth();
    EXPECT_TRUE(fake.loads().empty());
    EXPECT_EQ(q.drawings.LogoLoader->content(), nullptr);
    EXPECT_EQ(q.drawings.SiteLoader->content(), nullptr);
}

// Unlike a refused prefix, an unknown MobileV value stops before placement: the loaders never join
// the page.
TEST_F(OverlayFiles, APageOfNoKnownModeLoadsNothing) {
    for (const char* mobile : {"2", "-1"}) {
        SCOPED_TRACE(mobile);
        make(&fake, mobile);
        auto& q = question();
        loadBoth();
        // Through the loop's first-record build as well.
        q.TextLoaded = 1;
        step(2);
        // Reaching 2 proves that the build step ran, so the empty record below is not just a loop
        // that never got there.
        EXPECT_EQ(q.TextLoaded, 2);
        EXPECT_TRUE(fake.loads().empty());
        EXPECT_FALSE(q.hasChild(*q.drawings.LogoLoader));
        EXPECT_FALSE(q.hasChild(*q.drawings.SiteLoader));
        EXPECT_EQ(artMade, 0);
    }
}

TEST_F(OverlayFiles, BuiltOncePerStartUnderTheBarAndTakenDownInTheClosingFrames) {
    auto& q = question();
    q.setFieldText("DirectViewV", "0");
    q.TextLoaded = 1;
    step();  // past frame 2: the first-record build
    ASSERT_EQ(fake.loads().size(), 2u);
    ASSERT_TRUE(q.BoxContainer);
    EXPECT_LT(q.childIndex(*q.drawings.LogoLoader), q.childIndex(*q.drawings.SiteLoader));
    EXPECT_LT(q.childIndex(*q.drawings.SiteLoader), q.childIndex(*q.BoxContainer));

    // A later record in monitor view neither moves nor reloads them.
    q.setFieldText("DirectViewV", "1");
    step(3);
    EXPECT_EQ(fake.loads().size(), 2u);
    // These are the fixture's own device markers, which this test leaves alone. Monitor view would
    // have given the site address scale 0.8 and another place.
    expectPlaced(*q.drawings.LogoLoader, {1800, 1200, 0.5, 0});
    expectPlaced(*q.drawings.SiteLoader, {40, 1262, 1, 0});

    run([&] { q.gotoAndStop(260); });
    step();
    // In the closing frames the site address goes, while the logo stays and moves to 970, 30 with
    // its scale and black backing unchanged.
    EXPECT_FALSE(q.hasChild(*q.drawings.SiteLoader));
    ASSERT_TRUE(q.hasChild(*q.drawings.LogoLoader));
    expectPlaced(*q.drawings.LogoLoader, {970, 30, 0.5, 0});
}

// The book's own overlay loading: files under the drive root, capped in size.
class RealOverlayFiles : public OverlayFiles {
protected:
    // The pages take their loading when the book is built, the real one needs the
    // book's scheduler: they meet through this.
    struct Forward final : services::OverlayLoading {
        // Null until the end of the wiring in SetUp, and load goes straight through it, so nothing
        // may load before then.
        services::OverlayLoading* to = nullptr;
        void load(const std::shared_ptr<stage::Loader>& loader, const std::string& path) override {
            to->load(loader, path);
        }
    } forward;
    zv::testing::TempFolder folder;
    std::unique_ptr<services::BackgroundOverlayLoading> real;
    std::shared_ptr<stage::Loader> barrier = std::make_shared<stage::Loader>();

    void SetUp() override {
        make(&forward);
        // The drive-c folder plays the part of C:, so "C:\Overlays\x.json" is read from
        // drive-c/Overlays/x.json. The last argument is the size cap that the oversized case
        // exceeds.
        real = std::make_unique<services::BackgroundOverlayLoading>(
            stage().scheduler(), services::DrivePaths(folder / "drive-c"),
            [](std::string_view json) { return book::lottieBoundExceeded(json); }, 4096);
        forward.to = real.get();
        question().LanguageStr = "persian";
        writeOverlay("barrier.json", lottie(1, 1));
    }
    void TearDown() override {
        real.reset();  // before the scheduler
        OverlayFiles::TearDown();
    }
    // The padding goes into the name string, so the text grows but remains valid JSON: 5000 spaces
    // break the 4096 cap and nothing else.
    static std::string lottie(int w, int h, std::size_t padding = 0) {
        return R"({"v":"5.7.4","nm":")" + std::string(padding, ' ') + R"(","w":)" + std::to_string(w) + R"(,"h":)" +
               std::to_string(h) + R"(,"fr":30,"ip":0,"op":60,"layers":[]})";
    }
    void writeOverlay(const std::string& name, const std::string& text) {
        zv::testing::writeFile(folder / "drive-c" / "Overlays" / name, text);
    }
    // Loads run in order: once a later good load has arrived, the page's have ended.
    void waitForLoads() {
        // The barrier is reused for each wait. Starting a load drops what the loader showed, so
        // its content is non-null again only when this load has arrived. A failed assertion here
        // leaves this helper only, not the calling test.
        real->load(barrier, "C:\\Overlays\\barrier.json");
        ASSERT_TRUE(zv::testing::pumpUntil(stage().scheduler(), [&] { return barrier->content() != nullptr; }));
    }
    // The width tells which file arrived, since the tests give the logo and the site address
    // different ones.
    static bool showsAnimation(const stage::Loader& loader, double width) {
        return loader.content() && loader.content()->kind() == stage::ObjectKind::Animation &&
               loader.content()->localBounds().width == width;
    }
};

TEST_F(RealOverlayFiles, GoodFilesArriveInTheirPlacedLoaders) {
    writeOverlay("logo-persian.json", lottie(300, 110));
    // The leading bytes are a UTF-8 byte order mark, which must not make the file unusable.
    writeOverlay("siteadress.json", "\xEF\xBB\xBF" + lottie(500, 60));
    loadBoth();
    waitForLoads();
    auto& q = question();
    EXPECT_TRUE(showsAnimation(*q.drawings.LogoLoader, 300));
    EXPECT_TRUE(showsAnimation(*q.drawings.SiteLoader, 500));
    EXPECT_TRUE(q.hasChild(*q.drawings.LogoLoader));
    EXPECT_EQ(q.drawings.SiteLoader->scaleX(), 0.8);
}

TEST_F(RealOverlayFiles, AMissingOversizedOrUnusableFileLeavesItsLoaderEmpty) {
    auto& q = question();
    const std::pair<std::string, std::string> bad[] = {
        {"", ""},                                      // neither file exists
        {"logo-persian.json", lottie(300, 110, 5000)}, // over the cap
        {"logo-persian.json", "not json"},
        {"logo-persian.json", R"({"w":0,"h":10,"fr":30,"ip":0,"op":5})"},
    };
    // Each row overwrites the logo file of the row before, and the site file is never written.
    // Every wait also shows that a failed load doesn't block the good one queued after it.
    for (const auto& [file, text] : bad) {
        SCOPED_TRACE(text.substr(0, 40));
        if (!file.empty()) writeOverlay(file, text);
        loadBoth();
        waitForLoads();
        EXPECT_EQ(q.drawings.LogoLoader->content(), nullptr);
        EXPECT_EQ(q.drawings.SiteLoader->content(), nullptr);
        EXPECT_TRUE(q.hasChild(*q.drawings.LogoLoader));
        EXPECT_TRUE(q.hasChild(*q.drawings.SiteLoader));
    }
}

TEST_F(RealOverlayFiles, AURLPrefixLoadsNothingEvenWhereItsFilesExist) {
    writeOverlay("logo-persian.json", lottie(300, 110));
    writeOverlay("siteadress.json", lottie(500, 60));
    // The closing slash is needed because file names are appended to the prefix as it stands.
    const std::string folderPath = (folder / "drive-c" / "Overlays").string() + "/";
    for (const std::string& prefix : {"file://" + folderPath, "http://localhost" + folderPath}) {
        SCOPED_TRACE(prefix);
        question().LogoAndSitePrePath = prefix;
        loadBoth();
        waitForLoads();
        EXPECT_EQ(question().drawings.LogoLoader->content(), nullptr);
        EXPECT_EQ(question().drawings.SiteLoader->content(), nullptr);
    }
    // The same folder named as a local path loads.
    question().LogoAndSitePrePath = folderPath;
    loadBoth();
    waitForLoads();
    EXPECT_TRUE(showsAnimation(*question().drawings.LogoLoader, 300));
}

}  // namespace
}  // namespace zv::player
