#pragma once
// A clipboard for tests: it keeps every call in order and the text it would hold.

#include <string>
#include <vector>

#include "services/clipboard.hpp"

namespace zv::services {

class RecordingClipboard final : public Clipboard {
  public:
    struct Call {
        enum class Kind { Clear, SetText } kind;
        std::string text;  // empty for a clear
        bool operator==(const Call&) const = default;
    };

    void clear() override {
        calls_.push_back({Call::Kind::Clear, {}});
        text_.clear();
    }
    void setText(const std::string& utf8) override {
        calls_.push_back({Call::Kind::SetText, utf8});
        text_ = utf8;
    }

    const std::vector<Call>& calls() const { return calls_; }
    const std::string& text() const { return text_; }

  private:
    std::vector<Call> calls_;
    std::string text_;
};

}  // namespace zv::services
