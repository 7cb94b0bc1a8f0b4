#pragma once
// A container whose content arrives later, from an outside animation file.

#include <cstdint>
#include <memory>
#include <string>

#include "stage/container.hpp"

namespace zv::stage {

// The parsed content of an outside animation file; the renderer plays it.
class Animation : public DisplayObject {
public:
    Animation(std::string path, std::string data, double width, double height, double frameRate, double frames)
        : path_(std::move(path)), data_(std::move(data)), width_(width), height_(height), frameRate_(frameRate),
          frames_(frames) {}
    ObjectKind kind() const override { return ObjectKind::Animation; }
    const std::string& path() const { return path_; }
    const std::string& data() const { return data_; }
    double frameRate() const { return frameRate_; }
    double totalFrames() const { return frames_; }
    Rect localBounds() const override { return Rect::of(0, 0, width_, height_); }

private:
    std::string path_, data_;
    double width_, height_, frameRate_, frames_;
};

class Loader : public Container {
public:
    ObjectKind kind() const override { return ObjectKind::Loader; }

    // A new load forgets the old content; its number tells a late completion of
    // an older load to drop its result.
    std::uint64_t beginLoad() {
        clearContent();
        return ++generation_;
    }
    std::uint64_t generation() const { return generation_; }

    void setContent(const ObjectPtr& content) {
        clearContent();
        content_ = content;
        addChild(content);
    }
    const ObjectPtr& content() const { return content_; }
    void clearContent() {
        if (content_ && hasChild(*content_)) removeChild(*content_);
        content_.reset();
    }

private:
    ObjectPtr content_;
    std::uint64_t generation_ = 0;
};

}  // namespace zv::stage
