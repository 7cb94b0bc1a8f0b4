/*
 * Builds live display objects from authored descriptions. makeInstance creates the object for the
 * description's kind, then applies the placement values that all kinds share; containers come back
 * to it through fill for each child, so one call yields a whole subtree. Clips of a symbol go
 * through makeClipOf, which asks the factory first. Descriptions are only read, so one can be
 * instantiated repeatedly.
 */
#include "book/authored_instance.hpp"

#include "stage/button.hpp"
#include "stage/graphics.hpp"
#include "stage/text_field.hpp"
#include "book/vector_drawing.hpp"

namespace zv::book {
namespace {

// Replays the container's own drawing, then adds the children in authored order. Recursion ends at
// objects without children.
void fill(stage::Container& c, const ObjectDescription& desc, const InstanceMaker& maker) {
    replayDrawing(c.graphics(), desc.drawing);
    for (const auto& child : desc.children) c.addChild(makeInstance(*child, maker));
}

}  // namespace

stage::ClipPtr makeClipOf(const std::string& instance, const std::string& symbol,
                   const std::shared_ptr<const stage::Timeline>& timeline, const InstanceMaker& maker) {
    stage::ClipPtr clip;
    // Both tests are needed: the pointer may be null, and the function it points to may be empty,
    // which would throw when called.
    if (maker.factory && *maker.factory)
        clip = (*maker.factory)(ClipRequest{instance, symbol, timeline});
    if (!clip) clip = std::make_shared<stage::Clip>(timeline);
    clip->setName(instance);
    return clip;
}

stage::ObjectPtr makeInstance(const ObjectDescription& desc, const InstanceMaker& maker) {
    stage::ObjectPtr obj;
    switch (desc.kind) {
        case AuthoredKind::Text: {
            auto t = std::make_shared<stage::TextField>();
            t->setText(desc.text);
            t->setFormat(desc.format);
            t->setTextColor(desc.textColor);
            t->setAlign(desc.align);
            t->setBox(desc.boxWidth, desc.boxHeight);
            t->setAutoSize(desc.autoSize);
            t->setWordWrap(desc.wordWrap);
            obj = t;
            break;
        }
        case AuthoredKind::Art:
            // A library symbol takes precedence over a file of its own. create throws on an
            // unknown symbol instead of returning null, so obj can be used without a test below.
            if (!desc.artSymbol.empty())
                obj = maker.art->create(desc.artSymbol);
            else
                obj = std::make_shared<stage::Art>(desc.artFile, desc.artFile, desc.artBounds);
            break;
        case AuthoredKind::Clip: {
            auto c = makeClipOf(desc.name, desc.symbol, desc.timeline, maker);
            if (desc.naturalSize) c->setNaturalSize(desc.naturalSize->x, desc.naturalSize->y);
            obj = c;
            break;
        }
        case AuthoredKind::Marker: {
            // A marker is a clip without a timeline: its content comes from the description, and
            // the factory is not asked.
            auto c = std::make_shared<stage::Clip>();
            fill(*c, desc, maker);
            obj = c;
            break;
        }
        case AuthoredKind::Button: {
            auto b = std::make_shared<stage::Button>();
            fill(*b, desc, maker);
            obj = b;
            break;
        }
        case AuthoredKind::Layer: {
            auto l = std::make_shared<stage::Container>();
            fill(*l, desc, maker);
            obj = l;
            break;
        }
        case AuthoredKind::Shape: {
            auto s = std::make_shared<stage::Shape>();
            replayDrawing(s->graphics(), desc.drawing);
            obj = s;
            break;
        }
    }
    // Applied after the switch, so these values replace whatever a factory set on its clip.
    obj->setName(desc.name);
    obj->setX(desc.x);
    obj->setY(desc.y);
    obj->setScaleX(desc.scaleX);
    obj->setScaleY(desc.scaleY);
    obj->setRotation(desc.rotation);
    obj->setAlpha(desc.alpha);
    obj->setVisible(desc.visible);
    obj->setBackdrop(desc.backdrop);
    return obj;
}

}  // namespace zv::book
