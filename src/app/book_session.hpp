#pragma once
// One run of the book: the authored content loaded for the edition, the real
// services, and the root scene on the stage.

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/desktop_poll.hpp"
#include "app/options.hpp"
#include "book/authored_book.hpp"
#include "services/clipboard.hpp"
#include "services/platform_services.hpp"
#include "stage/clip.hpp"
#include "stage/stage.hpp"

namespace zv::app {

// Lifetimes: the stage outlives the session (its scheduler runs the services'
// answers). The session goes in one order: first the root leaves the stage, so that
// nothing of the book runs again, then the services, which finish their workers.
class BookSession {
public:
    // How long the exit lets the store finish what it was given (finish()).
    static constexpr std::chrono::milliseconds kFinishLimit{3000};

    // Loads the book and puts its root on the stage, not yet started; on bad
    // content or folders it returns nullptr with a one-line `error`.
    static std::unique_ptr<BookSession> open(const Options& options, stage::Stage& stage, std::string& error);
    ~BookSession();
    BookSession(const BookSession&) = delete;
    BookSession& operator=(const BookSession&) = delete;

    const book::Book& book() const { return book_; }

    // The root enters its first frame: set the display first, since the bar fits
    // itself to the screen there.
    void start();
    // The screen the book sees changed: the bar fits itself again (the third
    // spread does so at every tick).
    void screenChanged();
    // Leaves as the exit button does, also on platform "i": the spread on show
    // is kept, then the run ends. Handled as an event, between ticks.
    void leave();
    // At exit, before the session goes: the store's statements run to their end,
    // within `limit` and a short grace; after a leave, within what is left of the
    // leave bound (kLeaveBound), so that a write that never ends is cut off in time. False, with `why` set, when a worker is
    // still held by a file that does not answer: the session must then not be
    // destroyed, and the caller ends the process.
    bool finish(std::chrono::milliseconds limit, std::string& why);

private:
    explicit BookSession(stage::Stage& stage) : stage_(stage) {}
    stage::Stage& stage_;
    std::unique_ptr<DesktopPoll> poll_;  // the desktop edition's host
    std::unique_ptr<services::Clipboard> clipboard_;
    std::shared_ptr<services::PlatformServices> services_;  // the book holds them weakly
    book::Book book_;
    stage::ClipPtr root_;
    std::optional<std::chrono::steady_clock::time_point> leftAt_;
};

// --log-failures: each failure that the scheduler's boundary catches, as one line
// on `out`.
void logFailures(stage::Scheduler& scheduler, std::ostream& out);

// Draws one page at one frame with no behaviour: the authoring preview.
bool showPreview(const Options& options, stage::Stage& stage, std::string& error);

// One page with no behaviour, stopped where its question begins, with the curve
// design aid on it; the aid's lines go to stderr.
bool showDesignAid(const Options& options, stage::Stage& stage, std::string& error);

// The edition's name in the book file.
const char* editionName(Edition edition);

}  // namespace zv::app
