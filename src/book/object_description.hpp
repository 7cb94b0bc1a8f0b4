#pragma once
// What an authored file says of one placed object, and of a timeline: the values
// every fresh instance gets, with the place in the file that said it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stage/clip.hpp"
#include "stage/geometry.hpp"
#include "stage/graphics.hpp"
#include "stage/text_field.hpp"

namespace zv::book {

enum class AuthoredKind { Text, Marker, Button, Art, Clip, Layer, Shape };

// The name used in files: "text", "marker", "button", "art", "clip", "layer", "shape".
std::string_view authoredKindName(AuthoredKind kind);

struct SourcePlace {
    std::string file;
    std::string path;  // JSON path inside the file
};

struct ObjectDescription {
    AuthoredKind kind = AuthoredKind::Shape;
    std::string name;
    SourcePlace place;

    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    // Drawn beneath all of its clip's other children, taking no pointer hits.
    bool backdrop = false;

    // Text fields; `text` is already the chosen edition's.
    std::string text;
    stage::TextFormat format;
    std::uint32_t textColor = 0x000000;
    stage::TextAlign align = stage::TextAlign::Left;
    bool autoSize = false;
    bool wordWrap = false;
    double boxWidth = 100, boxHeight = 20;

    // stage::Art: a library symbol, or a picture file (full path) with its bounds.
    std::string artSymbol;
    std::string artFile;
    stage::Rect artBounds;

    // Clips: the symbol whose timeline they play and their declared size.
    std::string symbol;
    std::optional<stage::Point> naturalSize;
    std::shared_ptr<const stage::Timeline> timeline;  // set once the symbol's timeline is built

    // Markers, buttons, layers and shapes draw these beneath their children.
    std::vector<stage::GraphicsCommand> drawing;
    std::vector<std::shared_ptr<ObjectDescription>> children;
};

struct LabelDescription {
    stage::FrameLabel label;
    SourcePlace place;
};

struct PlacedDescription {
    std::shared_ptr<ObjectDescription> object;
    int firstFrame = 1;
    int lastFrame = 1;
    SourcePlace spanPlace;
};

struct TimelineDescription {
    std::string symbol;
    SourcePlace place;  // the file (or the book file's entry) that holds the timeline
    std::string
        baseFile;  // the shared file it builds on, relative to the book folder; empty if none
    int frames = 1;
    std::optional<stage::Point> naturalSize;
    std::vector<LabelDescription> labels;    // in frame order
    std::vector<PlacedDescription> objects;  // lowest first
    // The page's prompt text: one line for the status line, none when not given.
    std::optional<std::string> prompt;
    SourcePlace promptPlace;

    // The first placed object of that name, or nullptr.
    const PlacedDescription* object(std::string_view name) const;
};

}  // namespace zv::book
