#include "services/lottie_info.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zv::services {

std::optional<LottieInfo> readLottieInfo(std::string_view json) {
    auto doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto number = [&](const char* key) -> std::optional<double> {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_number()) return std::nullopt;
        double v = it->get<double>();
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    };
    auto w = number("w"), h = number("h"), fr = number("fr"), ip = number("ip"), op = number("op");
    if (!w || !h || !fr || !ip || !op) return std::nullopt;
    if (*w <= 0 || *h <= 0 || *fr <= 0 || *op <= *ip) return std::nullopt;
    return LottieInfo{*w, *h, *fr, *ip, *op};
}

}  // namespace zv::services
