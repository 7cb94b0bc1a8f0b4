/*
 * Builds a complete running book in memory and gives tests a few calls to drive it. A test calls
 * load first, which makes the stage, reads the book, binds a clip class to each page and enters
 * the root's first frame. After that play starts a question and step moves the whole stage on tick
 * by tick. Work that a test triggers itself goes through run, so it passes the same scheduler
 * whose failure count is checked at the end.
 */
#pragma once
// The shipped book with the question scripts bound: each question page plays with the
// book's own class, and each spread menu only dims its tabs by view and stands on
// its second frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/book_rules.hpp"
#include "content/book_register.hpp"
#include "content/question_page.hpp"
#include "content/template_objects.hpp"
#include "content_test_support.hpp"
#include "drawing/drawing_page.hpp"
#include "shell/app_root.hpp"
#include "stage/stage.hpp"
#include "support/fake_store.hpp"

namespace zv::content::testing {

class TabMenu : public drawing::DrawingPage {
public:
    using DrawingPage::DrawingPage;
    // Needs a register row that has a menu; the clip factory below keeps to this by making the
    // class for the two spread menus alone.
    void ChangeAlpha() override { showTabAlphas(tabButtons(*pageRow(name())->menu)); }

protected:
    void finishSetUp() override { stop(); }
};

class QuestionBook : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the root's environment holds plain pointers to this
    // stage's scheduler and display.
    std::unique_ptr<stage::Stage> stage_;
    std::shared_ptr<services::FakeStoreFactory> stores_;
    book::Book book_;
    std::shared_ptr<shell::AppRoot> root_;

    void TearDown() override {
        if (stage_) {
            EXPECT_EQ(stage_->scheduler().failures(), 0u) << "failures caught by the boundary";
        }
        root_.reset();
        stage_.reset();
    }

    void load(const char* edition = "phone", const std::filesystem::path& assets = shippedAssets()) {
        // A second load in one test first checks the failure count of the book it replaces.
        TearDown();
        stage_ = std::make_unique<stage::Stage>();
        stores_ = std::make_shared<services::FakeStoreFactory>(stage_->scheduler());
        book_ = loadCheckedBook(assets, edition);
        stage_->setDesignSize(book_.designSize());
        stage_->display().screenResolution = {2050, 1325};
        stage_->display().fullScreenSize = {2050, 1325};
        shell::ShellEnvironment env;
        env.scheduler = &stage_->scheduler();
        env.display = &stage_->display();
        env.stores = stores_;
        player::PageEnvironment pages;
        // Taken once book_ is filled, since the pages keep this pointer for as long as they live.
        const book::ArtLibrary* art = &book_.art();
        pages.art = [art](const std::string& symbol) -> stage::ObjectPtr { return art->create(symbol); };
        pages.artSource = art;
        const std::string rootSymbol = book_.rootSymbol();
        book_.setClipFactory([=](const book::ClipRequest& r) -> stage::ClipPtr {
            if (r.symbol == rootSymbol) return std::make_shared<shell::AppRoot>(r.timeline, env);
            if (const auto* s = questionScriptOf(r.instance))
                return std::make_shared<QuestionPage>(r.timeline, pages, s->frames.question);
            if (r.instance == "page0_1_D" || r.instance == "page2_3_D")
                return std::make_shared<TabMenu>(r.timeline, pages);
            return nullptr;
        });
        // The cast holds because the factory answers the root symbol with an AppRoot.
        root_ = std::static_pointer_cast<shell::AppRoot>(book_.makeRoot());
        stage_->setRoot(root_);
        run([&] { root_->enterFirstFrame(); });
    }

    void run(const std::function<void()>& work) { stage_->scheduler().runGuarded(work); }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) stage_->step();
    }
    drawing::DrawingPage& page(std::string_view name) { return *root_->placedAs<drawing::DrawingPage>(name); }
    drawing::DrawingPage& question(int q) { return page(questionScript(q).frames.page); }

    // As a tab click leaves things: the pages reset, the variant on the root, the
    // question started on its frame 2 and playing.
    drawing::DrawingPage& play(int q, int variant = 0) {
        root_->field("m_ExplainType")->setText(std::to_string(variant));
        auto& p = question(q);
        run([&] {
            // The reset comes before the start; the other way round it would stop the question
            // just started.
            root_->StopAll();
            p.gotoAndPlay(2);
        });
        return p;
    }
};

}  // namespace zv::content::testing
