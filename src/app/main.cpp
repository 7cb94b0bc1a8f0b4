// zorvelan: parses the command line, sets up the run and hands it to a host.

#include <cstdlib>
#include <iostream>

#include "app/book_session.hpp"
#include "app/hosts.hpp"
#include "app/input_script.hpp"
#include "app/leave_signals.hpp"
#include "app/options.hpp"
#include "app/paths.hpp"
#include "render/text_measurer.hpp"
#include "stage/printable.hpp"
#include "stage/stage.hpp"

int main(int argc, char** argv) {
    using namespace zv::app;
    ParsedCommandLine cl = parseCommandLine(argc, argv);
    if (cl.exitCode) {
        (*cl.exitCode == 0 ? std::cout : std::cerr)
            << cl.message << (*cl.exitCode == 0 ? "" : "\n");
        return *cl.exitCode;
    }
    Options options = cl.options;

    std::optional<InputScript> script;
    if (!options.script.empty()) {
        ScriptParse parsed = loadScript(options.script);
        if (!parsed.script) {
            std::cerr << zv::stage::printable(parsed.error) << "\n";
            return 2;
        }
        script = std::move(parsed.script);
    }
    std::string error;
    options.contentDir = resolveContentDir(options, error);
    if (!error.empty()) {
        std::cerr << "zorvelan: " << zv::stage::printable(error) << "\n";
        return 2;
    }
    // A folder that cannot be made is this machine's fault, not the command line's.
    options.dataDir = resolveDataDir(options, error);
    if (!error.empty()) {
        std::cerr << "zorvelan: " << error << "\n";
        return 1;
    }

    catchLeaveSignals();
    zv::stage::Stage stage;
    stage.setTextMeasurer(std::make_shared<zv::render::TextMeasurer>());  // before anything measures text
    if (options.logFailures) logFailures(stage.scheduler(), std::cerr);
    std::unique_ptr<BookSession> session;
    BookHooks book;
    if (!options.preview.empty() || !options.designAid.empty()) {
        bool shown = options.preview.empty() ? showDesignAid(options, stage, error) : showPreview(options, stage, error);
        if (!shown) {
            std::cerr << zv::stage::printable(error) << "\n";
            return 2;
        }
        book.leave = [&stage] { stage.scheduler().requestExit(); };
    } else {
        session = BookSession::open(options, stage, error);
        if (!session) {
            std::cerr << zv::stage::printable(error) << "\n";
            return 2;
        }
        book.start = [&session] { session->start(); };
        book.screenChanged = [&session] { session->screenChanged(); };
        book.leave = [&session] { session->leave(); };
    }
    int status = options.headless ? runHeadless(options, stage, std::move(script), std::move(book))
                                  : runWindow(options, stage, std::move(script), std::move(book));
    if (std::string why; session && !session->finish(BookSession::kFinishLimit, why)) {
        // A worker is still held by a file that does not answer; waiting for it
        // could take for ever, so the process ends without the usual teardown.
        std::cerr << "zorvelan: " << zv::stage::printable(why) << "\n";
        std::_Exit(status != 0 ? status : 1);
    }
    session.reset();  // the book, then its services, before the stage goes
    return status;
}
