// The shipped book's twelve template pages, each played on the bare template in
// both editions: every placed object and setting that the template takes for
// granted is there, and each tab's variant of a question has sentences.

#include <gtest/gtest.h>

#include <cstdlib>

#include "content/book_rules.hpp"
#include "content/tab_tables.hpp"
#include "content/template_objects.hpp"
#include "player/question_player.hpp"
#include "shell/app_root.hpp"
#include "stage/numbers.hpp"
#include "stage/stage.hpp"
#include "support/fake_store.hpp"

namespace zv::player {
namespace {

class ShippedPages : public ::testing::TestWithParam<const char*> {
protected:
    // Declared first because members are initialised in this order, and the store factory below
    // takes this stage's scheduler.
    std::unique_ptr<stage::Stage> stage_ = std::make_unique<stage::Stage>();
    std::shared_ptr<services::FakeStoreFactory> stores_ = std::make_shared<services::FakeStoreFactory>(stage_->scheduler());
    book::Book book_;
    std::shared_ptr<shell::AppRoot> root_;

    // The order matters: the book is loaded first, the clip factory is set before makeRoot needs
    // it, and the root is on the stage before its first frame is entered.
    void SetUp() override {
        const char* assets = std::getenv("ZV_ASSETS");
        book_ = content::loadCheckedBook(assets ? assets : "assets", GetParam());
        shell::ShellEnvironment env;
        env.scheduler = &stage_->scheduler();
        env.display = &stage_->display();
        env.stores = stores_;
        PageEnvironment pages;
        // A plain pointer into book_, held by the pages' art function, so book_ must stay in place
        // as long as a page may create art.
        const book::ArtLibrary* art = &book_.art();
        pages.art = [art](const std::string& symbol) -> stage::ObjectPtr { return art->create(symbol); };
        const std::string rootSymbol = book_.rootSymbol();
        // Captures by copy, since the factory is used after these locals are gone. The root symbol
        // must give an AppRoot, as the cast below relies on it without a check.
        book_.setClipFactory([=](const book::ClipRequest& r) -> stage::ClipPtr {
            if (r.symbol == rootSymbol) return std::make_shared<shell::AppRoot>(r.timeline, env);
            for (auto page : content::templatePages())
                if (r.instance == page) return std::make_shared<QuestionPlayer>(r.timeline, pages);
            return nullptr;
        });
        root_ = std::static_pointer_cast<shell::AppRoot>(book_.makeRoot());
        stage_->setRoot(root_);
        stage_->scheduler().runGuarded([&] { root_->enterFirstFrame(); });
    }
    // The clips go before book_, which is destroyed only with the fixture, so the art pointer
    // stays valid to the end.
    void TearDown() override {
        root_.reset();
        stage_.reset();
    }
};

TEST_P(ShippedPages, EveryTemplatePageStartsAndPlays) {
    for (auto name : content::templatePages()) {
        SCOPED_TRACE(name);
        auto page = root_->placedAs<QuestionPlayer>(name);
        std::vector<int> variants = content::variantsPlayed(name);
        // A page with no listed variants is still played once, as variant 0.
        if (variants.empty()) variants = {0};
        for (int variant : variants) {
            // The variant is written to the root before the page starts, and StopAll ends the
            // previous pass first.
            root_->field("m_ExplainType")->setText(std::to_string(variant));
            stage_->scheduler().runGuarded([&] {
                root_->StopAll();
                page->gotoAndPlay(2);
            });
            for (int i = 0; i < 5; ++i) stage_->step();
            EXPECT_EQ(stage_->scheduler().failures(), 0u) << "variant " << variant;
            bool menu = stage::firstLetterIs(page->fieldText("SoalJavab"), 'D');
            // Sentences are required only where MMobile is 1 and the page is no menu; elsewhere
            // the failure count is the whole check.
            if (page->MMobile == 1 && !menu) {
                EXPECT_GT(page->NumberOfLabels, 0u) << "variant " << variant;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, ShippedPages, ::testing::Values("phone", "desktop"));

}  // namespace
}  // namespace zv::player
