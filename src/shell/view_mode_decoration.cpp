/*
 * Sets one child's opacity from a text field on the root each time the clip enters frame 1, and
 * holds the table that says which symbols get this treatment.
 */
#include "shell/view_mode_decoration.hpp"

#include "shell/app_root.hpp"
#include "stage/numbers.hpp"
#include "stage/text_field.hpp"

namespace zv::shell {

ViewModeDecoration::ViewModeDecoration(std::shared_ptr<const stage::Timeline> timeline, std::string child,
                                       double dimmedAlpha)
    : Clip(std::move(timeline)), child_(std::move(child)), dimmedAlpha_(dimmedAlpha) {
    setFrameScript(1, [this] { firstFrameRule(); });
}

void ViewModeDecoration::firstFrameRule() {
    bool dimmed = stage::readInt(AppRoot::of(*this).field("DirectViewV")->text()) == 1;
    // Full opacity is written too, so an instance dimmed earlier recovers; placed throws if the
    // timeline never placed that name.
    placed(child_)->setAlpha(dimmed ? dimmedAlpha_ : 1);
}

// On false both outputs keep what the caller had in them.
bool ViewModeDecoration::lookup(const std::string& symbol, std::string& child, double& dimmedAlpha) {
    struct Entry {
        const char* symbol;
        const char* child;
        double alpha;
    };
    static const Entry table[] = {
        {"VioletRectangleD_56", "VioletRectangle", 0.1},
        {"arrow_67", "arrowD", 0.3},
        {"dadeh_49", "dadehD", 0.3},
        {"khatbarD_44", "KPRD", 0.1},
    };
    for (const auto& e : table) {
        if (symbol == e.symbol) {
            child = e.child;
            dimmedAlpha = e.alpha;
            return true;
        }
    }
    return false;
}

}  // namespace zv::shell
