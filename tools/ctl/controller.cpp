/*
 * Turns one command line into either a write of the book's command file or a read of its status
 * line. A send builds the next record on the one already in the file, gives its commands stamps
 * the book has not echoed, replaces the file in a single rename, and then polls the status line
 * until those stamps come back as echoes. The status command prints the same line by name, once or
 * at each change. Errors and help travel as a thrown Failure, which runController turns into
 * output and an exit status. Clock, sleep and system clipboard are reached only through System.
 */
#include "ctl/controller.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "link/command_record.hpp"
#include "link/record_positions.hpp"
#include "link/status_positions.hpp"
#include "services/drive_paths.hpp"
#include "stage/numbers.hpp"

namespace zv::ctl {
namespace fs = std::filesystem;
using link::kPositions;
using link::recordPositions;
using link::Record;
using link::joinRecord;

namespace {

// Ends the run from any depth: the message goes to the error stream and the status becomes the
// exit status. Status 0 is the exception, since it carries help or version text to the normal
// output. It does not derive from std::exception, so runController catches it separately.
struct Failure {
    int status;
    std::string message;
};

// The checked outcome of parse, which the later functions only read. An empty clipboardFile means
// the system clipboard, an empty driveRoot the default root, and an unset count a watch without
// end.
struct CommandLine {
    std::string command;
    std::vector<std::string> assignments;
    std::string driveRoot, clipboardFile;
    bool fresh = false, watch = false;
    long intervalMs = 500, waitMs = 3000;
    std::optional<long> count;
};

// The step between two reads of the status line while send waits for its echo.
constexpr long kWaitStepMs = 50;

// The list of names is generated from the record table, so a position added there shows up in the
// help without an edit here. It starts at 1 because index 0 is not a position that can be named
// here.
std::string helpFooter() {
    std::ostringstream h;
    h << "send writes one whole command record into C:\\TempXelt\\CallVornapix.txt (under the\n"
         "drive root), atomically: the positions named, the rest as the last record left them.\n"
         "Naming Du gives the movement command a new stamp, naming Jahat or ReportedTabN the tab\n"
         "command, so the book carries it out once. Where the status line can be read (the\n"
         "clipboard, or --clipboard-file), send steps past the book's echoes and waits --wait MS\n"
         "for the book to take the command, and says so.\n"
         "  zorvelan-ctl send DirectView=1          monitor view (0: device view)\n"
         "  zorvelan-ctl send Du=1                  play          Du=2  pause\n"
         "  zorvelan-ctl send Du=4                  next sentence Du=3  previous sentence\n"
         "  zorvelan-ctl send Du=6                  five sentences on; Du=5 five back\n"
         "  zorvelan-ctl send Du=2120               jump to frame 120 and play (2000 + frame)\n"
         "  zorvelan-ctl send Du=7                  frame 5, held at the start\n"
         "  zorvelan-ctl send Du=1003               make tab 3 the menu's current tab (1000 + tab)\n"
         "  zorvelan-ctl send Jahat=2 ReportedTabN=3  the menu's tab right of tab 3\n"
         "  zorvelan-ctl send LanguageN=2 LogoAndSitePrePath='C:\\Overlays\\'\n"
         "  zorvelan-ctl send --new XL=100 YL=50    start from an empty record\n"
         "status reads the status line and prints its 70 values by name, then the prompt text.\n"
         "  zorvelan-ctl status\n"
         "  zorvelan-ctl status --watch             print again whenever it changes\n"
         "  zorvelan-ctl status --clipboard-file /tmp/clip.txt\n"
         "\n"
         "names (record position: meaning):\n";
    const auto& positions = recordPositions();
    for (std::size_t k = 1; k < kPositions; ++k)
        h << "  " << std::setw(2) << k << " " << std::left << std::setw(19) << positions[k].name << std::right
          << positions[k].meaning << (positions[k].text ? " (text)" : "") << "\n";
    return h.str();
}

// Parses the line; help is answered by a Failure of status 0 that carries it.
CommandLine parse(const std::vector<std::string>& args) {
    // The options below are bound by reference to this object, so it has to outlive app.parse, and
    // its initial values serve as the defaults for options not given.
    CommandLine cl;
    CLI::App app{"zorvelan-ctl: drives the desktop edition of Zorvelan through its command file and reads its "
                 "status line back.",
                 "zorvelan-ctl"};
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", std::string("zorvelan-ctl ") + ZV_VERSION, "print the version and exit");
    app.require_subcommand(1);
    app.footer(helpFooter());
    app.add_option("--drive-root", cl.driveRoot, "the folder that C:\\ maps to, as given to zorvelan (default: "
                                                 "drive-c in the book's data folder, $XDG_DATA_HOME/zorvelan or "
                                                 "~/.local/share/zorvelan)")
        ->type_name("DIR");
    app.add_option("--clipboard-file", cl.clipboardFile,
                   "read the status line from this file, as zorvelan --headless --clipboard-file writes it "
                   "(default: the system clipboard)")
        ->type_name("FILE");
    // With fallthrough, an option the subcommand does not know goes to the parent, so
    // --clipboard-file may stand after the command word as well as before it.
    CLI::App* send = app.add_subcommand("send", "write a command record")->fallthrough();
    send->add_flag("--new", cl.fresh, "start from an empty record, not the last one");
    send->add_option("--wait", cl.waitMs,
                     "where the status line can be read, wait this long for the book to take the command; 0: "
                     "do not wait (default: 3000)")
        ->type_name("MS")
        ->check(CLI::Range(0L, 100000000L));
    send->add_option("NAME=VALUE", cl.assignments, "the positions to set (names below)")->required();
    CLI::App* status = app.add_subcommand("status", "print the status line by name")->fallthrough();
    CLI::Option* watch = status->add_flag("--watch", cl.watch, "keep reading, and print again at each change");
    status->add_option("--interval", cl.intervalMs, "with --watch: the time between reads (default: 500)")
        ->type_name("MS")
        ->check(CLI::Range(10L, 100000000L))
        ->needs(watch);
    // The option is bound to a plain long, and its value is copied into cl.count only if the
    // option was really given. This keeps "no limit" apart from a number.
    long count = 0;
    CLI::Option* countOption = status->add_option("--count", count, "with --watch: stop after N prints")
                                   ->type_name("N")
                                   ->check(CLI::Range(1L, 100000000L))
                                   ->needs(watch);
    app.add_subcommand("help", "print this help and exit");

    // The command is the first word that is no option and no option's value.
    std::optional<std::string> command;
    // An option in this list consumes the word after it: in "--drive-root send status" the word
    // "send" is a folder and the command is "status". The form "--wait=5" is one word starting
    // with a dash and needs no skip. A new option that takes a separate value must be added here,
    // or its value is mistaken for the command.
    for (std::size_t i = 0; i < args.size() && !command; ++i) {
        if (args[i] == "--drive-root" || args[i] == "--clipboard-file" || args[i] == "--wait" ||
            args[i] == "--interval" || args[i] == "--count")
            ++i;
        else if (!args[i].starts_with("-")) command = args[i];
    }
    // A request for help or the version is valid without a command, so it only lifts the "no
    // command given" error. An unknown command word is still refused, even beside --help.
    const bool asksHelp = std::find(args.begin(), args.end(), "--help") != args.end() ||
                          std::find(args.begin(), args.end(), "-h") != args.end() ||
                          std::find(args.begin(), args.end(), "--version") != args.end();
    if (!asksHelp && !command) throw Failure{2, "no command given: send, status or help (see --help)"};
    if (command && *command != "send" && *command != "status" && *command != "help")
        throw Failure{2, "unknown command '" + *command + "': send, status or help (see --help)"};
    // CLI11's parse of a vector takes the words from the back, so they are handed over in reverse
    // order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        throw Failure{0, app.help("", CLI::AppFormatMode::All)};
    } catch (const CLI::CallForVersion& e) {
        throw Failure{0, std::string(e.what()) + "\n"};
    } catch (const CLI::ParseError& e) {
        throw Failure{2, e.what()};
    }
    // The word "help" parses as an ordinary subcommand and raises no CallForHelp, so it is
    // answered here with the same text as --help.
    if (app.got_subcommand("help")) throw Failure{0, app.help("", CLI::AppFormatMode::All)};
    // An empty value is a slip (an unset shell variable), never a choice.
    for (const char* option : {"--drive-root", "--clipboard-file"})
        if (app.count(option) > 0 && (option[2] == 'd' ? cl.driveRoot : cl.clipboardFile).empty())
            throw Failure{2, std::string(option) + ": the value is empty"};
    cl.command = app.got_subcommand(send) ? "send" : "status";
    // The option belongs to the parent app, so the parser accepts it with either command; the
    // limit to send has to be enforced here.
    if (cl.command == "status" && !cl.driveRoot.empty())
        throw Failure{2, "--drive-root goes with send: status reads only the status line"};
    if (countOption->count() > 0) cl.count = count;
    return cl;
}

// Where the book finds its command file: under its --drive-root, or its default.
fs::path commandFile(const CommandLine& cl) {
    // Stays empty only when no --drive-root was given and no default can be found, which is
    // reported as a failure of the work (1) and not as a bad command line (2).
    std::optional<fs::path> root;
    if (!cl.driveRoot.empty()) root = fs::path(cl.driveRoot);
    else root = services::defaultDriveRoot();
    if (!root) throw Failure{1, "no home folder is known: give --drive-root DIR"};
    auto file = services::DrivePaths(*root).resolve(link::kCommandFile);
    if (!file) throw Failure{1, "the command file has no place under " + root->string()};
    return *file;
}

// The file type is checked first because opening a folder as a stream can succeed on some systems.
// Nothing is returned for a missing or unreadable file, while an empty file gives an empty string;
// callers tell the two apart.
std::optional<std::string> readWhole(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Number positions start as "0" and text positions stay blank, so a record built on nothing still
// has a value for each number.
Record emptyRecord() {
    Record record;
    for (std::size_t k = 1; k < kPositions; ++k)
        if (!recordPositions()[k].text) record[k] = "0";
    return record;
}

// Why a file's text is no record to build on; empty when it is one. What the
// book would read as 0 (a word in a number's place, control bytes, a file far
// larger than a record) is not carried into the next record.
std::string notARecord(std::string_view body, const link::CommandRecord& old) {
    // The checks run from cheapest to most specific, and the first that fails gives the reason
    // shown to the user. Tabs and line ends are let through, as are text positions and positions
    // the old record does not give.
    if (body.size() > link::kCommandFileCap) return "it is larger than the book reads";
    for (unsigned char c : body)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return "it holds control bytes";
    for (std::size_t k = 1; k < kPositions; ++k) {
        if (recordPositions()[k].text || !old.given(k)) continue;
        if (std::isnan(stage::parseNumber(old.text(k))))
            return std::string("its ") + recordPositions()[k].name + " is '" + old.text(k) + "', not a number";
    }
    return {};
}

// The record to build on: the one in the command file, as the last one written.
Record lastRecord(const fs::path& file, bool fresh, std::ostream& err) {
    // Starts from the defaults and lays the old record over them, so a short record in the file
    // still yields a full one. A missing or empty file is normal and gives no message; only
    // unusable content is reported on err.
    Record record = emptyRecord();
    auto text = fresh ? std::nullopt : readWhole(file);
    if (!text || text->empty()) return record;
    std::string_view body(*text);
    // Removes a UTF-8 byte order mark, which would otherwise become part of the first value and
    // could make a number there unreadable.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    auto old = link::CommandRecord::split(body);
    if (std::string why = notARecord(body, old); !why.empty()) {
        err << "zorvelan-ctl: " << file.string() << " holds no record to build on (" << why
            << "): the new record starts empty\n";
        return record;
    }
    for (std::size_t k = 0; k < kPositions; ++k)
        if (old.given(k)) record[k] = old.text(k);
    return record;
}

// A reader of the file sees either the old record or the new one, never a half-written one,
// because the text is completed under another name and then renamed over the target.
void writeAtomically(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) throw Failure{1, "cannot make the folder " + file.parent_path().string() + ": " + ec.message()};
    // The temporary file sits in the target's own folder because a rename cannot cross file
    // systems. The process id in its name keeps two sends running at once from writing into the
    // same temporary file.
    const fs::path temp = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(getpid()) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered text may fail only when it reaches the disk, so the flush must come before the
        // check. The enclosing block then closes the stream ahead of the rename.
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            throw Failure{1, "cannot write " + temp.string()};
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // A second error code keeps the cleanup from overwriting the rename's error, which the
        // message below still needs.
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw Failure{1, "cannot replace " + file.string() + ": " + ec.message()};
    }
}

// On failure the reason is left in error and nothing is returned. Text that is present but is no
// status line counts as success here; judging it is left to the caller.
std::optional<std::string> readStatusText(const CommandLine& cl, const System& system, std::string& error) {
    if (cl.clipboardFile.empty()) return system.readClipboard(error);
    auto text = readWhole(cl.clipboardFile);
    if (!text) error = "cannot read " + cl.clipboardFile;
    return text;
}

// Folds "cannot be read" and "is no status line" into one empty result, since send treats both as
// having nothing to compare with.
std::optional<link::StatusLine> readStatus(const CommandLine& cl, const System& system) {
    std::string ignored;
    auto text = readStatusText(cl, system, ignored);
    return text ? link::parseStatusLine(*text) : std::nullopt;
}

// One stamped command that send waits for: it counts as taken once the status line shows this
// stamp at this echo position.
struct Sent {
    std::size_t echo;  // the status line's position of its echo
    long long stamp;
    const char* what;
};

// The order matters: all assignments are checked first, the status line is read before the file is
// replaced, and only then does the wait begin. A failure during the wait leaves the new record in
// place, so exit status 1 does not mean that nothing was written.
int send(const CommandLine& cl, std::ostream& out, std::ostream& err, const System& system) {
    const fs::path file = commandFile(cl);
    // Check every assignment before anything is written.
    std::vector<std::pair<std::size_t, std::string>> values;
    for (const std::string& a : cl.assignments) {
        // Only the first equals sign splits, so a text value may itself contain one.
        auto eq = a.find('=');
        if (eq == std::string::npos) throw Failure{2, "'" + a + "' is not NAME=VALUE"};
        auto k = link::positionNamed(std::string_view(a).substr(0, eq));
        if (!k) throw Failure{2, "no position is named '" + a.substr(0, eq) + "' (see --help)"};
        std::string v = a.substr(eq + 1);
        const char* name = recordPositions()[*k].name;
        if (v.find(',') != std::string::npos) throw Failure{2, std::string(name) + ": a value holds no comma"};
        // An empty value is accepted for a number position too, as in "XL=".
        if (!recordPositions()[*k].text && !v.empty() && std::isnan(stage::parseNumber(v)))
            throw Failure{2, std::string(name) + ": '" + v + "' is not a number"};
        values.emplace_back(*k, std::move(v));
    }
    Record record = lastRecord(file, cl.fresh, err);
    bool movement = false, tab = false, movementStamp = false, tabStamp = false;
    // Assignments apply in the order given, so with "XL=1 XL=2" the record ends up with 2. The
    // flags note which of the two commands was touched: "Du=2100 Jahat=0 ReportedTabN=3" sets both
    // movement and tab, so two stamps are made and two echoes awaited.
    for (auto& [k, v] : values) {
        record[k] = v;
        movement |= k == link::kMovementCode;
        tab |= k == link::kDirection || k == link::kFromTab;
        movementStamp |= k == link::kMovementStamp;
        tabStamp |= k == link::kTabStamp;
    }
    // Must be read before the write: it supplies the echoes to step past and the baseline against
    // which a change is recognised.
    const auto before = readStatus(cl, system);
    if (cl.fresh) {
        // A stamp back at 0 would be a new stamp, and the book would run its command
        // again: a fresh record keeps the stamps the book last ran.
        std::ostringstream ignored;
        // The file is read again because the fresh record skipped it. Its complaints are
        // discarded, as nothing but the stamps is wanted and an unusable file simply gives "0".
        const Record last = lastRecord(file, false, ignored);
        for (auto [position, echo] : {std::pair{link::kMovementStamp, link::kMovementEcho},
                                      std::pair{link::kTabStamp, link::kTabEcho}})
            record[position] = before ? std::to_string(before->at(echo)) : last[position];
    }
    std::vector<Sent> sent;
    // Makes a stamp unless one was given, and in both cases notes the stamp to wait for. With 7 in
    // the record and an echo of 9, the record gets 10, and the wait ends when the echo reads 10.
    auto stampFor = [&](std::size_t position, std::size_t echo, bool given, const char* what) {
        if (!given) {
            std::optional<long long> seen;
            if (before) seen = before->at(echo);
            record[position] =
                std::to_string(nextStamp(stage::readInt(record[position]), seen, system.now()));
        }
        sent.push_back({echo, stage::readInt(record[position]), what});
    };
    // A command runs once per new stamp; a stamp given by hand stands.
    if (movement || movementStamp) stampFor(link::kMovementStamp, link::kMovementEcho, movementStamp, "movement");
    if (tab || tabStamp) stampFor(link::kTabStamp, link::kTabEcho, tabStamp, "tab");
    const std::string text = joinRecord(record);
    writeAtomically(file, text);
    out << file.string() << ": " << text << "\n";
    // Without an earlier status line there is no sign that an answer can be seen, and a record
    // that only sets values such as XL has no echo to wait for. Both count as done once the file
    // is written.
    if (!before || sent.empty() || cl.waitMs == 0) return 0;

    // Every status line differs from the one before in its clock reading at least.
    bool changed = false;
    // The count adds up the sleeps and not the time spent reading, so the real wait can be longer.
    // The limit is tested after a read: with --wait 120 the line is read at 0, 50, 100 and 150
    // before the wait fails.
    for (long waited = 0;; waited += kWaitStepMs) {
        auto now = readStatus(cl, system);
        // Once set, this stays set. At the deadline it separates a book that is writing but has
        // not echoed the stamps from one that showed no sign of running.
        changed |= now && (now->values != before->values || now->prompt != before->prompt);
        bool taken = now.has_value();
        // All the echoes must match within the same reading; one command taken and the other still
        // pending keeps the loop going.
        for (const Sent& s : sent) taken = taken && now->at(s.echo) == s.stamp;
        if (taken) {
            out << "taken: the book echoes";
            for (const Sent& s : sent) out << " the " << s.what << " stamp " << s.stamp;
            out << "\n";
            return 0;
        }
        if (waited >= cl.waitMs && !changed)
            throw Failure{1, "the status line did not change within " + std::to_string(cl.waitMs) +
                                 " ms: the book is not running, or its page is held (a held page writes none), "
                                 "so whether it takes the command is not known; the record stands in " +
                                 file.string()};
        if (waited >= cl.waitMs) {
            std::string echoes;
            for (const Sent& s : sent)
                echoes += std::string(echoes.empty() ? "" : ", ") + "its " + s.what + " echo is " +
                          (now ? std::to_string(now->at(s.echo)) : std::string("unreadable")) + ", not " +
                          std::to_string(s.stamp);
            throw Failure{1, "the book has not taken the command within " + std::to_string(cl.waitMs) + " ms (" +
                                 echoes + "); the record stands in " + file.string()};
        }
        system.sleep(std::chrono::milliseconds(kWaitStepMs));
    }
}

// Positions are numbered from 1 while the array starts at 0, so values[2] is printed as position
// 3.
void printStatus(const link::StatusLine& line, std::ostream& out) {
    const auto& positions = link::statusPositions();
    for (std::size_t i = 0; i < link::kStatusValues; ++i)
        out << std::setw(2) << i + 1 << "  " << std::left << std::setw(20) << positions[i].name << std::right
            << " " << line.values[i] << "\n";
    out << "prompt: " << line.prompt << "\n";
}

// Without --watch this makes one read and fails with status 1 if there is no status line. With
// --watch a failed read is just another report, printed in brackets, and the loop goes on, so the
// watch can start before the book does.
int status(const CommandLine& cl, std::ostream& out, const System& system) {
    // An unset optional differs from any string, so the first report is printed whatever it says.
    std::optional<std::string> shown;
    for (long printed = 0;;) {
        std::string error;
        auto text = readStatusText(cl, system, error);
        std::string report;
        if (!text) report = error;
        else if (auto line = link::parseStatusLine(*text)) {
            std::ostringstream s;
            printStatus(*line, s);
            report = s.str();
        } else {
            report = text->empty() ? "the clipboard is empty: no status line yet"
                                   : "the clipboard holds no status line";
        }
        // A printed status line contains line ends and the two fixed messages do not, which is
        // what tells them apart. The test of text is needed as well, because an error from the
        // clipboard reader might hold a line end of its own. Keep new messages here to a single
        // line.
        const bool ok = text && report.find('\n') != std::string::npos;
        if (!cl.watch) {
            if (!ok) throw Failure{1, report};
            out << report;
            return 0;
        }
        if (report != shown) {
            if (shown) out << "\n";
            out << (ok ? report : "(" + report + ")\n") << std::flush;
            shown = report;
            // Bracketed error reports count as prints too. With --count 2 the watch ends after the
            // first report and one change.
            if (cl.count && ++printed >= *cl.count) return 0;
        }
        system.sleep(std::chrono::milliseconds(cl.intervalMs));
    }
}

}  // namespace

// With 7 in the file and an echo of 12 the result is 13; with 20 in the file and the same echo it
// is 21. The sums are done in 64 bits, so a stamp of 2147483647 becomes 2147483648 without
// overflow and is then brought back to 1.
long long nextStamp(long long inFile, std::optional<long long> echo, std::chrono::system_clock::time_point now) {
    long long next = inFile + 1;
    if (echo) {
        next = std::max(next, *echo + 1);
    } else {
        // 2026-01-01T00:00:00Z; a 32-bit count of tenths runs out after six years.
        const auto since = now - std::chrono::system_clock::time_point(std::chrono::seconds(1767225600));
        // Milliseconds divided by 100 give tenths: one hour after the start of 2026 the floor is
        // 36000. A clock set earlier gives a negative count, and the file's stamp plus one wins.
        next = std::max(next, static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count() / 100));
    }
    // Past the largest 32-bit stamp, start low again: 1 is as new as any.
    return next > INT32_MAX || next < 1 ? 1 : next;
}

// The outermost frame for both commands: failures thrown as Failure or as a standard exception
// become one prefixed message and an exit status here. Help and version text are printed without
// the prefix.
int runController(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const System& system) {
    try {
        CommandLine cl = parse(args);
        if (cl.command == "send") return send(cl, out, err, system);
        return status(cl, out, system);
    } catch (const Failure& f) {
        if (f.status == 0) {
            out << f.message;
            return 0;
        }
        err << "zorvelan-ctl: " << f.message << "\n";
        return f.status;
    } catch (const std::exception& e) {
        err << "zorvelan-ctl: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace zv::ctl
