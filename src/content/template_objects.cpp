/*
 * Builds two lists that live as long as the program: the template's object names, each with a kind
 * and a required flag, and the page names taken from the book register. A lambda fills each list
 * at the first call, and later calls return a reference to the same vector. The rows hold string
 * views that own no text, so the characters behind them must outlive the lists. String literals
 * meet this for the object names; the page names rely on the register's rows.
 */
#include "content/template_objects.hpp"

#include "content/book_register.hpp"

namespace zv::content {

const std::vector<TemplateObject>& templateObjects() {
    using K = book::AuthoredKind;
    // Initialisation of a local static runs once even when several threads make the first call
    // together; if it throws, the next call tries again.
    static const std::vector<TemplateObject> all = [] {
        std::vector<TemplateObject> t;
        for (auto n : {"b_PreviousSentense", "b_NextSentense", "b_Play", "b_Pause", "b_Stop"})
            t.push_back({n, K::Button});
        // No kind is demanded of these four, yet they stay required, because the third member
        // keeps its default of true.
        for (auto n : {"SliderDevice", "SliderMonitor", "SliderMobile", "Mokolak"})
            t.push_back({n, std::nullopt});
        for (auto n :
             {"LeftSideMonitor", "RightSideMonitor", "UpSideMonitor", "DownSideMonitor",
              "LeftSideMobile", "RightSideMobile", "UpSideMobile", "DownSideMobile",
              "LogoPlaceMonitor", "LogoPlaceDevice", "WebSitePlaceMonitor", "WebSitePlaceDevice"})
            t.push_back({n, K::Marker});
        // Stands apart from the loop above because its kind is Art and not Marker.
        t.push_back({"WebsitePlaceMobile", K::Art});
        for (auto n : {"backgroundS", "EnglishText", "PersianText", "ArabicText", "Beam1", "Beam2",
                       "Beam3", "Beam4"})
            t.push_back({n, K::Layer});
        // Settings, then the status fields that code writes.
        for (auto n : {"MobileV",
                       "DirectViewV",
                       "StopSoundV",
                       "LoopKaghazV",
                       "TozihPayeeeV",
                       "DetectFormV",
                       "SoalJavab",
                       "m_Type",
                       "i_TotalFrames",
                       "m_MultiExplainType",
                       "WidthL",
                       "HeightL",
                       "WidthR",
                       "HeightR",
                       "m_XLinit",
                       "m_YLinit",
                       "m_XRinit",
                       "m_YRinit",
                       "m_ScaleLogoMonitor",
                       "m_ScaleLogoDevice",
                       "m_SiteColorVR",
                       "m_TabNum",
                       "m_TabNumG",
                       "m_ExplainType",
                       "m_Left",
                       "m_width",
                       "m_hight"})
            t.push_back({n, K::Text});
        // The explicit false replaces the default that the earlier rows take, so a page may lack
        // these names.
        for (auto n :
             {"m_Light",    "m_ActiveEtminan", "m_XBkaghaz", "m_XEkaghaz",  "m_YBkaghaz",
              "m_YEkaghaz", "m_XLmin",         "m_XLmax",    "m_YLmin",     "m_YLmax",
              "m_XRmin",    "m_XRmax",         "m_YRmin",    "m_YRmax",     "m_Yeknavakhti",
              "XBeamBUr",   "XBeamFUr",        "XBeamBUw",   "XBeamFUw",    "YBeamBUr",
              "YBeamFUr",   "YBeamBUw",        "YBeamFUw",   "XBeamBDr",    "XBeamFDr",
              "XBeamBDw",   "XBeamFDw",        "YBeamBDr",   "YBeamFDr",    "YBeamBDw",
              "YBeamFDw",   "BeamPicsUr",      "BeamPicsDr", "BeamPicsUw",  "BeamPicsDw",
              "RightVw",    "LeftVw",          "DownVw",     "UpVw",        "RightVr",
              "LeftVr",     "DownVr",          "UpVr",       "m_AutoLight", "m_Bulb"})
            t.push_back({n, K::Text, false});
        return t;
    }();
    return all;
}

const std::vector<std::string_view>& templatePages() {
    static const std::vector<std::string_view> pages = [] {
        std::vector<std::string_view> out;
        // Keeps the register's order and any repeated page.
        for (const PageRow& row : bookRegister()) out.push_back(row.page);
        return out;
    }();
    return pages;
}

}  // namespace zv::content
