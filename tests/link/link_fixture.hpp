#pragma once
// Desktop pages on the controller link: the template's test book with a question
// and a menu that forward their command-file read to the link, fake services for
// the read, the clipboard and the clock, and the host's poll.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/command_record.hpp"
#include "link/controller_link.hpp"
#include "player/player_fixture.hpp"
#include "services/background_file_reader.hpp"
#include "services/clock.hpp"
#include "services/drive_paths.hpp"
#include "services/serial_worker.hpp"
#include "support/fake_file_reader.hpp"
#include "support/recording_clipboard.hpp"

namespace zv::link::testing {

using player::PageEnvironment;
using player::testing::BookSpec;

// The 45 calibration fields that only the status line reads.
inline const std::vector<std::string>& calibrationFields() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"m_Light",   "m_ActiveEtminan", "m_XBkaghaz", "m_XEkaghaz", "m_YBkaghaz",
                                      "m_YEkaghaz", "m_XLmin",        "m_XLmax",    "m_YLmin",    "m_YLmax",
                                      "m_XRmin",   "m_XRmax",         "m_YRmin",    "m_YRmax",    "m_Yeknavakhti"};
        for (const char* axis : {"X", "Y"})
            for (const char* side : {"U", "D"})
                for (const char* end : {"B", "F"})
                    for (const char* kind : {"r", "w"}) n.push_back(std::string(axis) + "Beam" + end + side + kind);
        for (const char* s : {"BeamPicsUr", "BeamPicsDr", "BeamPicsUw", "BeamPicsDw", "RightVw", "LeftVw", "DownVw",
                              "UpVw", "RightVr", "LeftVr", "DownVr", "UpVr", "m_AutoLight", "m_Bulb"})
            n.push_back(s);
        return n;
    }();
    return names;
}

// A question page whose tab report writes a fixed tab and place, as question 3's
// does for variant 0.
class LinkedQuestion : public player::testing::TestQuestion {
public:
    using player::testing::TestQuestion::TestQuestion;
    void ReadTextFile() override { link::ReadTextFile(*this, environment()); }
    void poll() { link::ExternalCallFunction(*this, environment()); }
    std::string GptPreGptText() const override {
        ++prompts;
        return prompt;
    }
    double SelectTab(double direction, std::int32_t tab) override {
        player::testing::TestQuestion::SelectTab(direction, tab);
        setFieldText("m_TabNum", std::to_string(reportTab));
        setFieldText("m_TabNumG", std::to_string(reportPlace));
        return reportTab;
    }

    std::string prompt = "\u067E\u0631\u0633\u0634 \u0633\u0648\u0645\u200C\u0627\u0645 ";
    int reportTab = 3, reportPlace = 3;
    mutable int prompts = 0;
};

class LinkedMenu : public player::testing::TestMenu {
public:
    using TestMenu::TestMenu;
    void ReadTextFile() override { link::ReadTextFile(*this, environment()); }
    void poll() { link::ExternalCallFunction(*this, environment()); }
    std::string GptPreGptText() const override { return "\u0633\u0644\u0627\u0645 "; }
    double SelectTab(double direction, std::int32_t tab) override {
        tabCalls.emplace_back(direction, tab);
        return tab + 100;
    }
    std::vector<std::pair<double, std::int32_t>> tabCalls;
};

class LinkFixture : public player::testing::PlayerFixture {
protected:
    std::unique_ptr<services::FakeFileReader> files;
    std::unique_ptr<services::BackgroundFileReader> realFiles;  // when a test reads real files
    services::RecordingClipboard clipboard;
    services::FakeClock clock;

    void TearDown() override {
        // Pages, then the real reader, then the stage whose scheduler it posts to.
        root.reset();
        realFiles.reset();
        player::testing::PlayerFixture::TearDown();
    }

    // Set before a build: the pages read real files under this drive root.
    std::optional<std::filesystem::path> realDrive;

    // A new book; the real reader of the old one goes before the old stage.
    void rebuild(const BookSpec& book) {
        root.reset();
        realFiles.reset();
        build(book);
    }

    PageEnvironment environment() override {
        PageEnvironment env = player::testing::PlayerFixture::environment();
        files = std::make_unique<services::FakeFileReader>(stage().scheduler());
        if (realDrive)
            realFiles = std::make_unique<services::BackgroundFileReader>(stage().scheduler(),
                                                                         services::DrivePaths(*realDrive));
        PageEnvironment link = linkServices();
        env.files = link.files;
        env.clipboard = link.clipboard;
        env.clock = link.clock;
        return env;
    }
    // The services that the pages of the last build were given, for a host.
    PageEnvironment linkServices() {
        PageEnvironment env;
        services::FileReader& reader = realFiles ? static_cast<services::FileReader&>(*realFiles) : *files;
        env.files = services::heldBy(servicesLife, reader);
        env.clipboard = services::heldBy(servicesLife, clipboard);
        env.clock = services::heldBy(servicesLife, clock);
        return env;
    }
    stage::ClipPtr makeQuestion(std::shared_ptr<const stage::Timeline> t, const PageEnvironment& env) override {
        return std::make_shared<LinkedQuestion>(std::move(t), env);
    }
    stage::ClipPtr makeMenu(std::shared_ptr<const stage::Timeline> t, const PageEnvironment& env,
                            std::vector<std::string> tabs) override {
        return std::make_shared<LinkedMenu>(std::move(t), env, std::move(tabs));
    }

    // A desktop book: every status field carried, calibration fields "0".
    static BookSpec desktop(std::map<std::string, std::string> settings = {}) {
        BookSpec book;
        book.rootMobile = "0";
        book.question.labels = player::testing::stepLabels();
        for (const auto& name : calibrationFields()) book.question.settings[name] = "0";
        for (auto& [k, v] : settings) book.question.settings[k] = v;
        return book;
    }

    LinkedQuestion& page() { return static_cast<LinkedQuestion&>(question()); }
    LinkedMenu& linkedMenu() { return static_cast<LinkedMenu&>(menu()); }

    // The command file as the controller left it; nullopt removes it.
    void commandFile(const std::optional<std::string>& text) {
        if (text) files->setFile(kCommandFile, *text);
        else files->removeFile(kCommandFile);
    }
    // The host's poll, between ticks.
    void poll(LinkedQuestion& p) {
        run([&] { p.poll(); });
    }
    // Read completions waiting on the queue are handled.
    void deliver() { stage().scheduler().processEvents(); }
    // Every read that the real reader was given has completed, and been handled.
    void settle() {
        services::SerialWorker::waitUntilAllIdle(std::chrono::seconds(10));
        deliver();
    }
    // A record read and applied: started, then completed.
    void readRecord(LinkedQuestion& p, const std::string& text) {
        commandFile(text);
        run([&] { p.ReadTextFile(); });
        deliver();
    }
    const std::string& clipboardText() const { return clipboard.text(); }
};

// A record of 27 positions with the given ones set: {{11, "4"}, {18, "1"}}.
inline std::string record(const std::map<int, std::string>& positions) {
    std::string r;
    for (int k = 0; k < 27; ++k) {
        if (k > 0) r += ',';
        auto it = positions.find(k);
        if (it != positions.end()) r += it->second;
    }
    return r;
}

// The status line's values 1 to 70, as numbers.
inline std::vector<long long> statusValues(const std::string& line) {
    std::vector<long long> values;
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ') {
        std::size_t end = line.find(' ', i + 1);
        std::string word = line.substr(i + 1, end - i - 1);
        if (word == "[" || word.empty() || word[0] == '[') break;
        values.push_back(std::stoll(word));
        i = end;
    }
    return values;
}

}  // namespace zv::link::testing
