// The page hooks' bodies that the template supplies, and the operations that every
// page shares for its overlays and fast steps.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "player/question_player.hpp"
#include "services/overlay_loading.hpp"
#include "shell/app_root.hpp"
#include "stage/loader.hpp"

namespace zv::player {

namespace {

constexpr const char* kOverlayExtension = ".json";  // Lottie
constexpr int kFastSteps = 5;

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Overlays come from plain local folders only: a drive path (C:\Logos\ or a rooted
// \Logos\) or an absolute local one. A URL or other scheme, a network path and a
// relative prefix (the placeholder "s20" among them) name no local folder.
bool namesLocalFolder(std::string_view prefix) {
    if (prefix.empty() || prefix.find('\0') != std::string_view::npos) return false;
    if (prefix.size() >= 2 && isSeparator(prefix[0]) && isSeparator(prefix[1])) return false;
    if (prefix.size() >= 2 && prefix[1] == ':') return prefix[0] == 'C' || prefix[0] == 'c';
    return isSeparator(prefix[0]);
}

// MobileV reading neither 0 nor 1 names no mode: such a page loads no overlay.
bool knownMode(const QuestionPlayer& page) {
    const std::int32_t mobile = page.fieldInt("MobileV");
    return mobile == 0 || mobile == 1;
}

void placeOverlay(stage::Loader& loader, double x, double y, double scale) {
    loader.setX(x);
    loader.setY(y);
    loader.setScaleX(scale);
    loader.setScaleY(scale);
}

// A refused prefix or a book without overlay loading is a failed load: the loader
// loses what it showed and stays empty, as after a missing file.
void loadOverlay(const PageEnvironment& env, const std::string& prefix, const std::shared_ptr<stage::Loader>& loader,
                 const std::string& name) {
    auto overlays = env.overlays.lock();
    if (overlays && namesLocalFolder(prefix)) overlays->load(loader, prefix + name + kOverlayExtension);
    else loader->beginLoad();
}

}  // namespace

double QuestionPlayer::SelectTab(double, std::int32_t tab) { return tab; }

std::string QuestionPlayer::GptPreGptText() const { return env_.prompt ? env_.prompt(name()) : std::string(); }

// Empty for the spread menus; a question page fills it with the title card
// (drawing/title_card.hpp).
void QuestionPlayer::PreView() {}

void QuestionPlayer::endQuestion(std::string_view menuPage) {
    M_TrigerStop = 1;
    try {
        root().field("ButtonV")->setText("1");
    } catch (const std::exception&) {
        // The page still ends.
    }
    removeAllChildren();
    gotoAndStop(1);
    try {
        root().page(menuPage)->play();
    } catch (const std::exception&) {
        // A root without the menu leaves the page blank on frame 1.
    }
}

void QuestionPlayer::showTabAlphas(const std::vector<std::string_view>& tabButtons) {
    const bool monitor = fieldInt("DirectViewV") == 1;
    placed("selI")->setAlpha(monitor ? 0.9 : 1);
    for (std::string_view b : tabButtons) placed(b)->setAlpha(monitor ? 0.3 : 1);
}

void QuestionPlayer::LoadLogo() {
    if (MMobile == 1) {
        // One more piece of art at each call; none is kept or removed here.
        try {
            if (!knownMode(*this) || !env_.art) return;
            stage::ObjectPtr logo = env_.art("Logo_Persian");
            if (!logo) return;
            stage::ObjectPtr place = placed("LogoPlaceMonitor");
            const double scale = fieldReal("m_ScaleLogoMonitor");
            logo->setX(place->x());
            logo->setY(place->y());
            logo->setScaleX(scale);
            logo->setScaleY(scale);
            addChild(logo);
        } catch (const std::exception&) {
            // No art, no logo.
        }
        return;
    }
    if (!knownMode(*this)) return;
    loadOverlay(env_, LogoAndSitePrePath, LogoLoader, "logo-" + LanguageStr);
    const std::int32_t view = fieldInt("DirectViewV");
    if (view == 1) {
        // The monitor view keeps whatever background the loader has.
        const stage::ObjectPtr at = placed("LogoPlaceMonitor");
        placeOverlay(*LogoLoader, at->x(), at->y(), fieldReal("m_ScaleLogoMonitor"));
    } else if (view == 0) {
        const stage::ObjectPtr at = placed("LogoPlaceDevice");
        placeOverlay(*LogoLoader, at->x(), at->y(), fieldReal("m_ScaleLogoDevice"));
        LogoLoader->setOpaqueBackground(0x000000);
    }
    addChild(LogoLoader);
}

void QuestionPlayer::LoadSite() {
    if (!knownMode(*this)) return;
    loadOverlay(env_, LogoAndSitePrePath, SiteLoader, "siteadress");
    const std::int32_t view = fieldInt("DirectViewV");
    if (view == 1) {
        // Only this overlay stands on whole units.
        const stage::ObjectPtr at = placed("WebSitePlaceMonitor");
        placeOverlay(*SiteLoader, std::trunc(at->x()), std::trunc(at->y()), 0.8);
        SiteLoader->setOpaqueBackground(static_cast<std::uint32_t>(fieldInt("m_SiteColorVR")) & 0xFFFFFF);
    } else if (view == 0) {
        const stage::ObjectPtr at = placed("WebSitePlaceDevice");
        placeOverlay(*SiteLoader, at->x(), at->y(), 1);
        SiteLoader->setOpaqueBackground(0x000000);
    }
    addChild(SiteLoader);
}

// Each step starts from the sentence that the one before it reached.
void QuestionPlayer::FastNextSentence() {
    for (int step = 0; step < kFastSteps; ++step) {
        if (step > 0) UpdateSlider();
        NextSentence();
    }
}

void QuestionPlayer::FastPreviousSentence() {
    for (int step = 0; step < kFastSteps; ++step) {
        if (step > 0) UpdateSlider();
        PreviousSentence();
    }
}

}  // namespace zv::player
