/*
 * Ties questions to spread menus through the tab tables, matching a question's page against each
 * menu's tabs.
 */
#include "content/page_hooks.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "content/tab_tables.hpp"

namespace zv::content {

std::string_view menuOfQuestion(int question) {
    const std::string_view page = questionScript(question).frames.page;
    for (const auto* menu : spreadMenus())
        if (std::any_of(menu->tabs.begin(), menu->tabs.end(), [&](const Tab& t) { return t.page == page; }))
            return menu->page;
    // Reached when no tab names the question's page, so a tab table and a question script that
    // disagree fail loudly here.
    throw std::logic_error("no spread menu plays " + std::string(page));
}

const std::vector<std::string_view>& tabButtonsOf(std::string_view menuPage) {
    // Built on the first call and kept, so the returned references stay valid; the shared empty
    // list serves unknown pages likewise.
    static const auto buttons = [] {
        std::map<std::string_view, std::vector<std::string_view>> out;
        for (const auto* menu : spreadMenus())
            for (const Tab& t : menu->tabs) out[menu->page].push_back(t.button);
        return out;
    }();
    static const std::vector<std::string_view> none;
    auto it = buttons.find(menuPage);
    return it == buttons.end() ? none : it->second;
}

}  // namespace zv::content
