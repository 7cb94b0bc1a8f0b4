#pragma once
// The hook bodies of the twelve template pages, for their page classes' overrides.
// A question page, question q (1 to 10, in the order page0_1_1_M .. page2_3_5_M):
//
//   void MultiMediaCode() override { content::runQuestionScript(*this, content::questionScript(q)); }
//   double SelectTab(double, std::int32_t) override { return content::reportTab(*this, content::questionScript(q)); }
//   void StopFunction() override { endQuestion(content::menuOfQuestion(q)); }
//
// A spread menu ("page0_1_D" or "page2_3_D"):
//
//   void ChangeAlpha() override { showTabAlphas(content::tabButtonsOf("page0_1_D")); }
//
// Every other hook keeps the template's body: the questions' ChangeAlpha and
// LoopKadrKaghaz, and the menus' MultiMediaCode, PreView, StopFunction and
// LoopKadrKaghaz, are empty.

#include <string_view>
#include <vector>

#include "content/question_script.hpp"

namespace zv::content {

// The spread menu that a question's stop hook plays: the menu whose tabs play it.
std::string_view menuOfQuestion(int question);

// A spread menu's tab buttons, tab 1 first; none for a page that is no menu.
const std::vector<std::string_view>& tabButtonsOf(std::string_view menuPage);

}  // namespace zv::content
