// The overlays of every page, the logo and the site address, and the controller's
// fast steps.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/drawing_page.hpp"
#include "services/overlay_loading.hpp"

namespace zv::drawing {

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
bool knownMode(const player::QuestionPlayer& page) {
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
void loadOverlay(const player::PageEnvironment& env, const std::string& prefix, const std::shared_ptr<stage::Loader>& loader,
                 const std::string& name) {
    auto overlays = env.overlays.lock();
    if (overlays && namesLocalFolder(prefix)) overlays->load(loader, prefix + name + kOverlayExtension);
    else loader->beginLoad();
}

}  // namespace

void DrawingPage::LoadLogo() {
    if (MMobile == 1) {
        // One more piece of art at each call; none is kept or removed here.
        try {
            if (!knownMode(*this) || !environment().art) return;
            stage::ObjectPtr logo = environment().art("Logo_Persian");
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
    loadOverlay(environment(), LogoAndSitePrePath, drawings.LogoLoader, "logo-" + LanguageStr);
    const std::int32_t view = fieldInt("DirectViewV");
    if (view == 1) {
        // The monitor view keeps whatever background the loader has.
        const stage::ObjectPtr at = placed("LogoPlaceMonitor");
        placeOverlay(*drawings.LogoLoader, at->x(), at->y(), fieldReal("m_ScaleLogoMonitor"));
    } else if (view == 0) {
        const stage::ObjectPtr at = placed("LogoPlaceDevice");
        placeOverlay(*drawings.LogoLoader, at->x(), at->y(), fieldReal("m_ScaleLogoDevice"));
        drawings.LogoLoader->setOpaqueBackground(0x000000);
    }
    addChild(drawings.LogoLoader);
}

void DrawingPage::LoadSite() {
    if (!knownMode(*this)) return;
    loadOverlay(environment(), LogoAndSitePrePath, drawings.SiteLoader, "siteadress");
    const std::int32_t view = fieldInt("DirectViewV");
    if (view == 1) {
        // Only this overlay stands on whole units.
        const stage::ObjectPtr at = placed("WebSitePlaceMonitor");
        placeOverlay(*drawings.SiteLoader, std::trunc(at->x()), std::trunc(at->y()), 0.8);
        drawings.SiteLoader->setOpaqueBackground(static_cast<std::uint32_t>(fieldInt("m_SiteColorVR")) & 0xFFFFFF);
    } else if (view == 0) {
        const stage::ObjectPtr at = placed("WebSitePlaceDevice");
        placeOverlay(*drawings.SiteLoader, at->x(), at->y(), 1);
        drawings.SiteLoader->setOpaqueBackground(0x000000);
    }
    addChild(drawings.SiteLoader);
}

void DrawingPage::CloseOverlays() {
    if (hasChild(*drawings.SiteLoader)) removeChild(*drawings.SiteLoader);
    if (hasChild(*drawings.LogoLoader)) {
        drawings.LogoLoader->setX(970);
        drawings.LogoLoader->setY(30);
    }
}

// The title card's pictures stay: the card that a start builds takes them over.
void DrawingPage::freshStart() {
    PageDrawings fresh;
    fresh.Clip1 = std::move(drawings.Clip1);
    fresh.Clip2 = std::move(drawings.Clip2);
    drawings = std::move(fresh);
}

// Each step starts from the sentence that the one before it reached.
void DrawingPage::FastNextSentence() {
    for (int step = 0; step < kFastSteps; ++step) {
        if (step > 0) UpdateSlider();
        NextSentence();
    }
}

void DrawingPage::FastPreviousSentence() {
    for (int step = 0; step < kFastSteps; ++step) {
        if (step > 0) UpdateSlider();
        PreviousSentence();
    }
}

}  // namespace zv::drawing
