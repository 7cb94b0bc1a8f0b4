#include "ctl/controller.hpp"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <pwd.h>
#include <sstream>

#include "ctl/record_positions.hpp"
#include "ctl/status_positions.hpp"
#include "stage/numbers.hpp"

namespace zv::ctl {
namespace fs = std::filesystem;
namespace {

struct CommandLine {
    std::string command;
    std::vector<std::string> assignments;
    std::string driveRoot, clipboardFile;
    bool fresh = false, watch = false;
    long intervalMs = 500;
    std::optional<long> count;
};

struct Failure {
    int status;
    std::string message;
};

long wholeOption(const std::string& option, const std::string& text, long low) {
    long v = 0;
    std::istringstream in(text);
    if (!(in >> v) || !in.eof() || v < low || v > 100000000)
        throw Failure{2, option + ": '" + text + "' is not a whole number from " + std::to_string(low) +
                             " to 100000000"};
    return v;
}

CommandLine parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].empty()) throw Failure{2, a + " needs a value"};
            return args[++i];
        };
        if (a == "-h" || a == "--help") cl.command = "help";
        else if (a == "--drive-root") cl.driveRoot = value();
        else if (a == "--clipboard-file") cl.clipboardFile = value();
        else if (a == "--new") cl.fresh = true;
        else if (a == "--watch") cl.watch = true;
        else if (a == "--interval") cl.intervalMs = wholeOption(a, value(), 10);
        else if (a == "--count") cl.count = wholeOption(a, value(), 1);
        else if (a.starts_with("-")) throw Failure{2, "unknown option " + a + " (see --help)"};
        else if (cl.command.empty()) cl.command = a;
        else cl.assignments.push_back(a);
    }
    if (cl.command.empty()) throw Failure{2, "no command given: send, status or help (see --help)"};
    if (cl.command != "send" && cl.command != "status" && cl.command != "help")
        throw Failure{2, "unknown command '" + cl.command + "': send, status or help"};
    if (cl.command != "send" && !cl.assignments.empty())
        throw Failure{2, cl.command + " takes no NAME=VALUE: '" + cl.assignments.front() + "'"};
    if (cl.command == "send" && cl.assignments.empty()) throw Failure{2, "send needs at least one NAME=VALUE"};
    return cl;
}

// Where the book maps "C:\": its --drive-root, or drive-c in the user's data folder.
fs::path driveRoot(const CommandLine& cl, const System& system) {
    if (!cl.driveRoot.empty()) return cl.driveRoot;
    auto absolute = [](const std::optional<std::string>& p) { return p && fs::path(*p).is_absolute(); };
    fs::path data;
    if (auto xdg = system.environment("XDG_DATA_HOME"); absolute(xdg)) {
        data = *xdg;
    } else {
        fs::path home;
        if (auto h = system.environment("HOME"); absolute(h)) home = *h;
        else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && fs::path(pw->pw_dir).is_absolute())
            home = pw->pw_dir;
        else throw Failure{1, "no home folder is known: give --drive-root DIR"};
        data = home / ".local" / "share";
    }
    return data / "zorvelan" / "drive-c";
}

fs::path commandFile(const fs::path& root) { return root / "TempXelt" / "CallVornapix.txt"; }

std::optional<std::string> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The record to build on: the one in the command file, as the last one written.
Record lastRecord(const fs::path& file, bool fresh) {
    Record record;
    for (std::size_t k = 1; k < kPositions; ++k)
        if (!recordPositions()[k].text) record[k] = "0";
    auto text = fresh ? std::nullopt : readWhole(file);
    if (!text) return record;
    if (text->starts_with("\xFF\xFE") || text->starts_with("\xFE\xFF"))
        throw Failure{1, file.string() + " is UTF-16, not a record this program wrote: send --new starts afresh"};
    std::string_view body(*text);
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    Record old = splitRecord(body);
    for (std::size_t k = 0; k < kPositions; ++k)
        if (!old[k].empty() || recordPositions()[k].text) record[k] = old[k];
    return record;
}

std::string nextStamp(const std::string& last) {
    const std::int32_t n = stage::readInt(last);
    return std::to_string(n == INT32_MAX ? 1 : n + 1);
}

void writeAtomically(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) throw Failure{1, "cannot make the folder " + file.parent_path().string() + ": " + ec.message()};
    const fs::path temp = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(getpid()) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            throw Failure{1, "cannot write " + temp.string()};
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw Failure{1, "cannot replace " + file.string() + ": " + ec.message()};
    }
}

int send(const CommandLine& cl, std::ostream& out, const System& system) {
    const fs::path file = commandFile(driveRoot(cl, system));
    // Check every assignment before anything is written.
    std::vector<std::pair<std::size_t, std::string>> values;
    for (const std::string& a : cl.assignments) {
        auto eq = a.find('=');
        if (eq == std::string::npos) throw Failure{2, "'" + a + "' is not NAME=VALUE"};
        auto k = positionNamed(std::string_view(a).substr(0, eq));
        if (!k) throw Failure{2, "no position is named '" + a.substr(0, eq) + "' (see --help)"};
        std::string v = a.substr(eq + 1);
        const char* name = recordPositions()[*k].name;
        if (v.find(',') != std::string::npos) throw Failure{2, std::string(name) + ": a value holds no comma"};
        if (!recordPositions()[*k].text && !v.empty() && std::isnan(stage::parseNumber(v)))
            throw Failure{2, std::string(name) + ": '" + v + "' is not a number"};
        values.emplace_back(*k, std::move(v));
    }
    Record record = lastRecord(file, cl.fresh);
    bool movement = false, tab = false, movementStamp = false, tabStamp = false;
    for (auto& [k, v] : values) {
        record[k] = v;
        movement |= k == kMovementCode;
        tab |= k == kDirection || k == kFromTab;
        movementStamp |= k == kMovementStamp;
        tabStamp |= k == kTabStamp;
    }
    // A command runs once per new stamp; a stamp given by hand stands.
    if (movement && !movementStamp) record[kMovementStamp] = nextStamp(record[kMovementStamp]);
    if (tab && !tabStamp) record[kTabStamp] = nextStamp(record[kTabStamp]);
    const std::string text = joinRecord(record);
    writeAtomically(file, text);
    out << file.string() << ": " << text << "\n";
    return 0;
}

std::optional<std::string> readStatusText(const CommandLine& cl, const System& system, std::string& error) {
    if (cl.clipboardFile.empty()) return system.readClipboard(error);
    auto text = readWhole(cl.clipboardFile);
    if (!text) error = "cannot read " + cl.clipboardFile;
    return text;
}

void printStatus(const StatusLine& line, std::ostream& out) {
    const auto& names = statusNames();
    for (std::size_t i = 0; i < kStatusValues; ++i)
        out << std::setw(2) << i + 1 << "  " << std::left << std::setw(20) << names[i] << std::right << " "
            << line.values[i] << "\n";
    out << "prompt: " << line.prompt << "\n";
}

int status(const CommandLine& cl, std::ostream& out, const System& system) {
    std::optional<std::string> shown;
    for (long printed = 0;;) {
        std::string error;
        auto text = readStatusText(cl, system, error);
        std::string report;
        if (!text) report = error;
        else if (auto line = parseStatusLine(*text)) {
            std::ostringstream s;
            printStatus(*line, s);
            report = s.str();
        } else {
            report = text->empty() ? "the clipboard is empty: no status line yet"
                                   : "the clipboard holds no status line";
        }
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
            if (cl.count && ++printed >= *cl.count) return 0;
        }
        system.sleep(std::chrono::milliseconds(cl.intervalMs));
    }
}

}  // namespace

std::string helpText() {
    std::ostringstream h;
    h << "zorvelan-ctl: drives the desktop edition of Zorvelan through its command file and\n"
         "reads its status line back.\n"
         "\n"
         "usage: zorvelan-ctl [options] send NAME=VALUE...\n"
         "       zorvelan-ctl [options] status [--watch [--interval MS] [--count N]]\n"
         "       zorvelan-ctl --help\n"
         "\n"
         "send  writes one whole command record into C:\\TempXelt\\CallVornapix.txt (under the\n"
         "      drive root), atomically: the positions named, the rest as the last record left\n"
         "      them. Naming Du bumps the movement stamp, naming Jahat or ReportedTabN the tab\n"
         "      stamp, so the book carries the command out once.\n"
         "        zorvelan-ctl send DirectView=1          monitor view (0: device view)\n"
         "        zorvelan-ctl send Du=1                  play          Du=2  pause\n"
         "        zorvelan-ctl send Du=4                  next sentence Du=3  previous sentence\n"
         "        zorvelan-ctl send Du=6                  five sentences on; Du=5 five back\n"
         "        zorvelan-ctl send Du=2120               jump to frame 120 and play (2000 + frame)\n"
         "        zorvelan-ctl send Du=7                  frame 5, held at the start\n"
         "        zorvelan-ctl send Du=1003               make tab 3 the menu's current tab (1000 + tab)\n"
         "        zorvelan-ctl send Jahat=2 ReportedTabN=3  the menu's tab right of tab 3\n"
         "        zorvelan-ctl send LanguageN=2 LogoAndSitePrePath='C:\\Overlays\\'\n"
         "        zorvelan-ctl send --new XL=100 YL=50    start from an empty record\n"
         "status  reads the status line from the clipboard and prints its 70 values by name,\n"
         "      then the prompt text.\n"
         "        zorvelan-ctl status\n"
         "        zorvelan-ctl status --watch             print again whenever it changes\n"
         "        zorvelan-ctl status --clipboard-file /tmp/clip.txt\n"
         "\n"
         "options:\n"
         "  --drive-root DIR       the folder that C:\\ maps to, as given to zorvelan\n"
         "                         (default: $XDG_DATA_HOME/zorvelan/drive-c, or\n"
         "                         ~/.local/share/zorvelan/drive-c)\n"
         "  --clipboard-file FILE  read the status line from this file, as zorvelan --headless\n"
         "                         --clipboard-file writes it (default: the system clipboard)\n"
         "  --new                  send: start from an empty record, not the last one\n"
         "  --watch                status: keep reading; --interval MS between reads (500),\n"
         "                         --count N stops after N prints\n"
         "  -h, --help             this help\n"
         "\n"
         "names (record position: meaning):\n";
    const auto& positions = recordPositions();
    for (std::size_t k = 1; k < kPositions; ++k)
        h << "  " << std::setw(2) << k << " " << std::left << std::setw(19) << positions[k].name << std::right
          << positions[k].meaning << (positions[k].text ? " (text)" : "") << "\n";
    return h.str();
}

int runController(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const System& system) {
    try {
        CommandLine cl = parse(args);
        if (cl.command == "help") {
            out << helpText();
            return 0;
        }
        if (cl.command == "send") return send(cl, out, system);
        return status(cl, out, system);
    } catch (const Failure& f) {
        err << "zorvelan-ctl: " << f.message << "\n";
        return f.status;
    } catch (const std::exception& e) {
        err << "zorvelan-ctl: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace zv::ctl
