/*
 * Opens, drives and ends one run of the book. BookSession::open builds the clipboard, the services
 * over it, the checked book, the clip factory and last the root, since later steps use what
 * earlier ones made. After start, a leave or a screen change is posted to the stage's scheduler,
 * and finish has to succeed before the destructor may run. The book's code reaches the services
 * through handles tied to their shared owner. The preview and the design aid open no session: they
 * load the book without the clip factory, so its pages have no behaviour.
 */
#include "app/book_session.hpp"

#include <algorithm>
#include <iostream>

#include "app/book_classes.hpp"
#include "app/leave_signals.hpp"
#include "content/book_pages.hpp"
#include "book/overlay_bounds.hpp"
#include "content/book_rules.hpp"
#include "content/prompt_texts.hpp"
#include "drawing/curve_design_aid.hpp"
#include "render/sdl/sdl_clipboard.hpp"
#include "services/drive_paths.hpp"
#include "services/file_clipboard.hpp"
#include "services/sqlite_store.hpp"
#include "stage/printable.hpp"

namespace zv::app {
namespace {

// The window's clipboard: the window back end serves it, the book sees the service.
class SystemClipboard final : public services::Clipboard {
public:
    void clear() override { render::setClipboardText(""); }
    void setText(const std::string& utf8) override { render::setClipboardText(utf8); }
};

// Headless without --clipboard-file: what the book writes goes nowhere.
class DiscardingClipboard final : public services::Clipboard {
public:
    void clear() override {}
    void setText(const std::string&) override {}
};

// What the book decides of the display: the area it is designed for, and the page
// colour under everything it draws.
void takeDisplaySettings(stage::Stage& stage, const book::Book& book) {
    // Shared by the session and pageAlone, so a previewed page gets the same area and colour as in
    // a real run.
    stage.setDesignSize(book.designSize());
    stage.display().backgroundColor = book.background();
}

}  // namespace

// Also the key under which the content loader is asked for an edition; whatever is not Desktop
// counts as phone.
const char* editionName(Edition edition) { return edition == Edition::Desktop ? "desktop" : "phone"; }

std::unique_ptr<BookSession> BookSession::open(const Options& options, stage::Stage& stage, std::string& error) {
    std::unique_ptr<BookSession> session(new BookSession(stage));
    // A run with a window uses the system clipboard even if a clipboard file is named; the file
    // counts only when headless.
    if (!options.headless) session->clipboard_ = std::make_unique<SystemClipboard>();
    else if (!options.clipboardFile.empty())
        session->clipboard_ = std::make_unique<services::FileClipboard>(
            options.clipboardFile, [](const std::string& line) { std::cerr << "zorvelan: " << line << "\n"; });
    else session->clipboard_ = std::make_unique<DiscardingClipboard>();

    std::filesystem::path driveRoot = options.driveRoot;
    // Without a given or a default drive root the path stays empty, and the services are built
    // with that empty path.
    if (driveRoot.empty()) driveRoot = services::defaultDriveRoot().value_or(std::filesystem::path());
    session->services_ = std::make_shared<services::PlatformServices>(
        stage.scheduler(), options.dataDir, driveRoot, *session->clipboard_,
        [](std::string_view json) { return book::lottieBoundExceeded(json); });
    const std::shared_ptr<services::PlatformServices>& owner = session->services_;
    services::Services services = owner->services();

    player::PageClasses pages = content::bookPageClasses();
    // Only loading and checking can end in the one-line error. Returning null destroys the
    // half-built session, whose root and poll are still null, which its destructor allows for.
    try {
        session->book_ = content::loadCheckedBook(options.contentDir, editionName(options.edition));
        content::checkPageClasses(session->book_, pages);
        takeDisplaySettings(stage, session->book_);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    // The rate comes from the content, so it can be set only once the book is loaded.
    stage.scheduler().setFrameRate(session->book_.frameRate());

    shell::ShellEnvironment env;
    env.scheduler = &stage.scheduler();
    env.display = &stage.display();
    env.stores = services::heldBy(owner, services.store);
    env.dataFolder = services.dataFolder;
    env.platformFlag = std::string(1, options.platform);
    // The callbacks keep a weak handle and lock it for each call, so they neither prolong the
    // services' life nor act once those are gone.
    std::weak_ptr<services::ApplicationExit> exit = services::heldBy(owner, services.exit);
    env.exit = [exit] {
        if (auto e = exit.lock()) e->exit();
    };
    env.exitWithin = [exit](std::chrono::milliseconds limit, const std::string& why) {
        if (auto e = exit.lock()) e->exitWithin(limit, why);
    };
    env.report = [](const std::string& line) { std::cerr << "zorvelan: " << stage::printable(line) << "\n"; };
    player::PageEnvironment pageEnv;
    // A plain pointer into book_, taken after book_ got its final value. It stays good because the
    // session lives on the heap, cannot be copied, and drops its root in the destructor's body,
    // before the member book_ is destroyed.
    const book::ArtLibrary* art = &session->book_.art();
    pageEnv.art = [art](const std::string& symbol) -> stage::ObjectPtr { return art->create(symbol); };
    pageEnv.artSource = art;
    // The texts are gathered once and kept in the callback; a page without one gets an empty
    // string.
    pageEnv.prompt = [prompts = content::promptTexts(session->book_)](const std::string& page) {
        auto it = prompts.find(page);
        return it == prompts.end() ? std::string() : it->second;
    };
    pageEnv.overlays = services::heldBy(owner, services.overlays);
    pageEnv.files = services::heldBy(owner, services.files);
    pageEnv.clipboard = services::heldBy(owner, services.clipboard);
    pageEnv.clock = services::heldBy(owner, services.clock);
    // Has to come before makeRoot, so that the root is built as the AppRoot that screenChanged and
    // leave look for with their casts.
    session->book_.setClipFactory(
        bookClasses(env, session->book_.rootSymbol(), std::move(pages), std::move(pageEnv)));
    // The desktop edition is hosted by the program itself; a phone names no player.
    stage.display().playerKind = options.edition == Edition::Desktop ? "External" : "";

    session->root_ = session->book_.makeRoot();
    stage.setRoot(session->root_);
    if (options.edition == Edition::Desktop) {
        player::PageEnvironment linkEnv;
        linkEnv.files = services::heldBy(owner, services.files);
        linkEnv.clipboard = services::heldBy(owner, services.clipboard);
        linkEnv.clock = services::heldBy(owner, services.clock);
        session->poll_ = std::make_unique<DesktopPoll>(
            stage.scheduler(), session->root_, linkEnv,
            DesktopPoll::Settings{options.pollMs, options.headless, options.right});
    }
    return session;
}

void BookSession::start() {
    stage_.scheduler().runGuarded([this] { root_->enterFirstFrame(); }, "the root's start-up");
}

void BookSession::screenChanged() {
    stage_.scheduler().post([this] {
        if (auto* root = dynamic_cast<shell::AppRoot*>(root_.get())) root->screenChanged();
    });
}

void BookSession::leave() {
    // Only the first leave sets the time, so asking again cannot push back the bound that finish
    // counts from.
    if (!leftAt_) leftAt_ = std::chrono::steady_clock::now();
    stage_.scheduler().post([this] {
        // A root of another class has no spread to keep, so the run simply ends.
        if (auto* root = dynamic_cast<shell::AppRoot*>(root_.get())) root->leaveBook();
        else stage_.scheduler().requestExit();
    });
}

bool BookSession::finish(std::chrono::milliseconds limit, std::string& why) {
    if (leftAt_) {
        // The store's interrupt grace comes after the limit; both within the bound.
        const auto left = *leftAt_ + kLeaveBound - services::SqliteStoreFactory::kInterruptGrace -
                          std::chrono::steady_clock::now();
        // The caller's limit can only shrink here. With a limit of 3000 ms, 1200 ms left gives
        // 1200, 5000 ms left stays 3000, and a bound already passed gives 0 instead of a negative
        // wait. The limit passed in must not be negative, since clamp needs its lower end to be no
        // greater than its upper one.
        limit = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(left),
                           std::chrono::milliseconds(0), limit);
    }
    if (services_->finish(limit)) return true;
    // The time named is the one really waited, after any shortening above.
    why = "the progress store's file did not answer within " + std::to_string(limit.count()) +
          " ms; exiting without its last statements";
    return false;
}

BookSession::~BookSession() {
    // The poll was built on the root and on service handles, so it goes before both.
    poll_.reset();
    // The book first: off the stage, so that no tick, input or answer reaches it again.
    if (root_ && stage_.root() == root_) stage_.setRoot(nullptr);
    root_.reset();
    // Then the services: their workers end what they were given and join.
    services_.reset();
    // The services were built with a reference to this clipboard, so it has to outlast them.
    clipboard_.reset();
}

// The stream is held by reference, so it must live as long as the scheduler may log. Each line is
// flushed, so it is out even if the process ends abruptly.
void logFailures(stage::Scheduler& scheduler, std::ostream& out) {
    scheduler.setFailureLog([&out](const stage::Failure& f) {
        out << "zorvelan: failure in " << f.routine << ": " << stage::printable(f.message) << "\n" << std::flush;
    });
}

namespace {

// The book's root, stopped, with every page standing on its blank first frame but
// `name`, which is returned for the caller to place; nullptr with `error` naming
// the book's pages when it has no such page. `option` names the asking option.
stage::ClipPtr pageAlone(const Options& options, const char* option, const std::string& name, stage::Stage& stage,
                         stage::ClipPtr& root, std::string& error) {
    // No clip factory is set on this book, which is what keeps the pages free of behaviour.
    // Exceptions pass through to the two callers, which turn them into their error text.
    book::Book book = content::loadCheckedBook(options.contentDir, editionName(options.edition));
    takeDisplaySettings(stage, book);
    root = book.makeRoot();
    root->enterFirstFrame();
    root->stop();
    stage::ClipPtr page;
    std::string pages;
    // Runs through all the children even after a match, both to put the other pages on frame 1 and
    // to collect the names for the error.
    for (const auto& child : root->children()) {
        auto clip = std::dynamic_pointer_cast<stage::Clip>(child);
        if (!clip) continue;
        if (clip->name() == "NavigationBar") {
            clip->setVisible(false);  // unfitted, it would lie over the page
            continue;
        }
        pages += (pages.empty() ? "" : ", ") + clip->name();
        if (clip->name() == name) page = clip;
        else if (clip->totalFrames() > 1) clip->gotoAndStop(1);
        else clip->stop();
    }
    if (!page)
        error = std::string("zorvelan: ") + option + ": the book has no page '" + name + "' (pages: " + pages + ")";
    return page;
}

}  // namespace

bool showPreview(const Options& options, stage::Stage& stage, std::string& error) {
    try {
        stage::ClipPtr root;
        stage::ClipPtr page = pageAlone(options, "--preview", options.preview, stage, root, error);
        if (!page) return false;
        // Checked before the jump: for a page of 40 frames, asking for 41 is an error, not a
        // silent stop at the end.
        if (options.previewFrame > page->totalFrames()) {
            error = "zorvelan: --frame: the page '" + options.preview + "' ends at frame " +
                    std::to_string(page->totalFrames()) + " (asked for " + std::to_string(options.previewFrame) + ")";
            return false;
        }
        page->gotoAndStop(options.previewFrame);
        // The root goes on the stage last, so a missing page or a bad frame leaves the stage's
        // root as it was.
        stage.setRoot(root);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool showDesignAid(const Options& options, stage::Stage& stage, std::string& error) {
    try {
        stage::ClipPtr root;
        stage::ClipPtr page = pageAlone(options, "--design-aid", options.designAid, stage, root, error);
        if (!page) return false;
        // Where its question begins: its first label, or frame 2 where content begins.
        const auto& labels = page->labels();
        page->gotoAndStop(labels.empty() ? 2 : labels.front().frame);
        // The page is already at its question and on the stage when the aid is attached to it.
        stage.setRoot(root);
        drawing::DrawGideCurvedLine(stage, *page, [](const std::string& line) { std::cerr << line << std::endl; });
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace zv::app
