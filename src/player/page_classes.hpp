#pragma once
// Which page class plays each authored page that carries the template, by the
// page's instance name. The app asks it for every clip the book places.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "player/question_player.hpp"

namespace zv::player {

using PageMaker =
    std::function<std::shared_ptr<QuestionPlayer>(std::shared_ptr<const stage::Timeline>, const PageEnvironment&)>;

class PageClasses {
public:
    void bind(std::string page, PageMaker maker) { makers_[std::move(page)] = std::move(maker); }
    template <class Page>
    void bind(std::string page) {
        bind(std::move(page), [](std::shared_ptr<const stage::Timeline> t, const PageEnvironment& env) {
            return std::make_shared<Page>(std::move(t), env);
        });
    }

    bool has(std::string_view page) const { return makers_.find(page) != makers_.end(); }
    // The page's class, or nullptr when none is bound to that name.
    std::shared_ptr<QuestionPlayer> make(std::string_view page, std::shared_ptr<const stage::Timeline> timeline,
                                         const PageEnvironment& environment) const {
        auto it = makers_.find(page);
        return it == makers_.end() ? nullptr : it->second(std::move(timeline), environment);
    }

private:
    std::map<std::string, PageMaker, std::less<>> makers_;
};

}  // namespace zv::player
