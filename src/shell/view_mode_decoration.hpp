#pragma once
// A small decoration that dims its one child when the edition shows the monitor view.

#include <memory>
#include <string>

#include "stage/clip.hpp"

namespace zv::shell {

class ViewModeDecoration : public stage::Clip {
public:
    // `child` is the named child to dim, `dimmedAlpha` its opacity in the dimmed view.
    ViewModeDecoration(std::shared_ptr<const stage::Timeline> timeline, std::string child, double dimmedAlpha);

    void firstFrameRule();

    // The decorations of the book by their symbol: child and dimmed opacity; false
    // for a symbol that is no decoration.
    static bool lookup(const std::string& symbol, std::string& child, double& dimmedAlpha);

private:
    std::string child_;
    double dimmedAlpha_;
};

}  // namespace zv::shell
