/*
 * Gives each object kind the word that files use for it, and finds a placed object in a timeline
 * by its name.
 */
#include "book/object_description.hpp"

namespace zv::book {

std::string_view authoredKindName(AuthoredKind kind) {
    switch (kind) {
        case AuthoredKind::Text:
            return "text";
        case AuthoredKind::Marker:
            return "marker";
        case AuthoredKind::Button:
            return "button";
        case AuthoredKind::Art:
            return "art";
        case AuthoredKind::Clip:
            return "clip";
        case AuthoredKind::Layer:
            return "layer";
        case AuthoredKind::Shape:
            return "shape";
    }
    return "?";
}

const PlacedDescription* TimelineDescription::object(std::string_view n) const {
    // The pointer returned points into `objects`, so it holds until that list changes.
    for (const auto& o : objects)
        if (o.object->name == n) return &o;
    return nullptr;
}

}  // namespace zv::book
