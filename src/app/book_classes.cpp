/*
 * Builds the factory that picks the class of an authored clip. The root symbol is tested first,
 * then the page classes, then two fixed instance names, then the decoration table, and the first
 * match wins. The returned function owns copies of its arguments, so it can outlive this call.
 */
#include "app/book_classes.hpp"

#include "shell/navigation_bar.hpp"
#include "shell/third_spread.hpp"
#include "shell/view_mode_decoration.hpp"

namespace zv::app {

book::ClipFactory bookClasses(const shell::ShellEnvironment& environment, const std::string& rootSymbol,
                              player::PageClasses pages, player::PageEnvironment pageEnvironment) {
    return [environment, rootSymbol, pages = std::move(pages),
            pageEnvironment = std::move(pageEnvironment)](const book::ClipRequest& r) -> stage::ClipPtr {
        // Matched by symbol, while pages and the two named clips match by instance name.
        if (r.symbol == rootSymbol) return std::make_shared<shell::AppRoot>(r.timeline, environment);
        if (pages.has(r.instance)) return pages.make(r.instance, r.timeline, pageEnvironment);
        if (r.instance == "NavigationBar") return std::make_shared<shell::NavigationBar>(r.timeline);
        if (r.instance == "page4_5_D") return std::make_shared<shell::ThirdSpread>(r.timeline);
        std::string child;
        double alpha = 1;
        if (shell::ViewModeDecoration::lookup(r.symbol, child, alpha))
            return std::make_shared<shell::ViewModeDecoration>(r.timeline, child, alpha);
        return nullptr;
    };
}

}  // namespace zv::app
