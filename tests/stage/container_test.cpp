/*
 * Checks the display tree: the order and ownership of children, sizes worked out from scale,
 * getters that hand out copies, and which stage measures a text. The container tests build small
 * trees of named shapes and compare the names from bottom to top. The size and text tests read
 * bounds instead, which follow the object's scale, its children or the stage its root is set on.
 */
#include "stage/container.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stage/graphics.hpp"
#include "stage/stage.hpp"
#include "stage/stage_error.hpp"
#include "stage/text_field.hpp"
#include "support/stage_printers.hpp"

namespace zv::stage {
namespace {

std::shared_ptr<Shape> named(const std::string& n) {
    auto s = std::make_shared<Shape>();
    s->setName(n);
    return s;
}

// Index 0 is the bottom of the stack, so the names read from the lowest child to the topmost.
std::vector<std::string> names(const Container& c) {
    std::vector<std::string> out;
    for (auto& ch : c.children()) out.push_back(ch->name());
    return out;
}

TEST(Container, AddRemoveAndReorder) {
    auto c = std::make_shared<Container>();
    auto a = named("a"), b = named("b"), d = named("d");
    c->addChild(a);
    c->addChild(b);
    c->addChildAt(d, 0);
    EXPECT_EQ(names(*c), (std::vector<std::string>{"d", "a", "b"}));
    c->addChild(d);  // already there: moves to the top
    EXPECT_EQ(names(*c), (std::vector<std::string>{"a", "b", "d"}));
    c->setChildIndex(*d, 0);
    EXPECT_EQ(names(*c), (std::vector<std::string>{"d", "a", "b"}));
    // With b taken out, d and a remain, so index 2 is the end of the list and the order doesn't
    // change.
    c->addChildAt(b, 3 - 1);  // n for a child already there counts without it
    EXPECT_EQ(names(*c), (std::vector<std::string>{"d", "a", "b"}));
    EXPECT_EQ(c->childIndex(*a), 1);
    EXPECT_EQ(c->childByName("b"), b);
    EXPECT_EQ(c->childByName("zz"), nullptr);
    c->removeChild(*a);
    EXPECT_EQ(a->parent(), nullptr);
    // With a gone the list is d, b, so index 0 yields d, and the removed child is handed back to
    // the caller.
    EXPECT_EQ(c->removeChildAt(0), d);
    EXPECT_EQ(names(*c), (std::vector<std::string>{"b"}));
}

TEST(Container, BadIndicesAndStrangersAreFailures) {
    auto c = std::make_shared<Container>();
    auto a = named("a"), stranger = named("s");
    c->addChild(a);
    // Adding accepts 0 up to the number of children. With one child, 1 means on top and 2 is out
    // of range.
    EXPECT_THROW(c->addChildAt(named("x"), 2), StageError);
    EXPECT_THROW(c->addChildAt(named("x"), -1), StageError);
    EXPECT_NO_THROW(c->addChildAt(named("x"), 1));
    EXPECT_THROW(c->removeChildAt(2), StageError);
    // Moving an existing child is stricter than adding: with two children the last valid index is
    // 1, so 2 fails.
    EXPECT_THROW(c->setChildIndex(*a, 2), StageError);
    EXPECT_THROW(c->childAt(-1), StageError);
    EXPECT_THROW(c->removeChild(*stranger), StageError);
    EXPECT_THROW(c->childIndex(*stranger), StageError);
    // Only a and the one accepted x are there, so the refused calls left nothing behind.
    EXPECT_EQ(c->numChildren(), 2);
}

// A container counts as containing itself and anything below it at any depth: a is found in p
// through q.
TEST(Container, MovingAChildBetweenParentsAndContains) {
    auto p = std::make_shared<Container>(), q = std::make_shared<Container>();
    auto a = named("a");
    p->addChild(q);
    q->addChild(a);
    EXPECT_TRUE(p->contains(*a));
    EXPECT_TRUE(p->contains(*p));
    // The child is taken out of q as part of this call; no separate removal is needed, and a child
    // never has two parents.
    p->addChild(a);
    EXPECT_EQ(a->parent(), p.get());
    EXPECT_EQ(q->numChildren(), 0);
    // p already holds q, so accepting this would close a loop in the tree.
    EXPECT_THROW(q->addChild(p), StageError);  // a parent inside its own child
}

TEST(Container, RemoveAllGoesFromTheTopDown) {
    struct Recording : Container {
        std::vector<std::string>* log;
        void childRemoved(DisplayObject& c) override { log->push_back(c.name()); }
    };
    std::vector<std::string> log;
    auto c = std::make_shared<Recording>();
    // The hook writes through this pointer, so it has to be set before any child is removed.
    c->log = &log;
    for (auto n : {"a", "b", "c"}) c->addChild(named(n));
    c->removeAllChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(DisplayObject, SizesFollowNaturalSizeOrBounds) {
    auto page = std::make_shared<Container>();
    // With a natural size set, width is that size times the scale: asking for 2250 of 4500 gives a
    // scaleX of 0.5. The height stays at 3000 because the two axes scale separately.
    page->setNaturalSize(4500, 3000);
    page->setWidth(2250);
    EXPECT_DOUBLE_EQ(page->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(page->width(), 2250);
    EXPECT_DOUBLE_EQ(page->height(), 3000);

    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    // With no natural size the drawn bounds count, here 40 by 10. A scaleX of 2 gives a width of
    // 80, and a height of 30 gives a scaleY of 3.
    s->graphics().drawRoundRect(0, 0, 40, 10, 4, 4);
    s->setScaleX(2);
    EXPECT_DOUBLE_EQ(s->width(), 80);
    s->setHeight(30);
    EXPECT_DOUBLE_EQ(s->scaleY(), 3);

    auto holder = std::make_shared<Container>();
    s->setX(5);
    holder->addChild(s);
    // A parent's bounds include the child's position and scale: the shape starts at x 5 and is 40
    // times 2 wide.
    Rect b = holder->localBounds();
    EXPECT_DOUBLE_EQ(b.x, 5);
    EXPECT_DOUBLE_EQ(b.width, 80);
}

TEST(DisplayObject, ColourTransformAndFiltersAreCopies) {
    Shape s;
    // Taken as the getters return them (`auto` would copy a reference too): a
    // change reaches the object only when it is set back.
    decltype(auto) t = s.colorTransform();
    t.redOffset = 255;
    EXPECT_EQ(s.colorTransform(), ColorTransform{});
    decltype(auto) f = s.filters();
    f.push_back(GlowFilter{});
    EXPECT_TRUE(s.filters().empty());
    s.setColorTransform(t);
    s.setFilters(f);
    EXPECT_EQ(s.colorTransform(), t);
    EXPECT_EQ(s.filters().size(), 1u);
    s.setColorTransform(ColorTransform::solid(0x00CCFF));
    EXPECT_EQ(s.colorTransform(), ColorTransform::solid(0x00CCFF));
}

}  // namespace
}  // namespace zv::stage

namespace zv::stage {
namespace {

// Gives every text the same size, so that a test sees which measurer answered.
class FixedMeasurer final : public TextMeasurer {
public:
    explicit FixedMeasurer(Point size) : size_(size) {}
    // Ignores the field, so a size in a test points to one measurer and not to the text.
    Point measure(const TextField&) const override { return size_; }

private:
    Point size_;
};

TEST(TextMeasuring, AFieldIsMeasuredByTheMeasurerOfTheStageItIsOn) {
    auto field = std::make_shared<TextField>();
    field->setText("abc");
    field->setAutoSize(true);
    // Asks for the bounds anew at each call, so every check sees the measurer that applies at that
    // moment.
    auto size = [&] { return std::pair(field->localBounds().width, field->localBounds().height); };
    // The estimate is what a field falls back on when no stage with a measurer is above it.
    const auto estimated = std::pair(estimateTextSize(*field).x, estimateTextSize(*field).y);
    EXPECT_EQ(size(), estimated) << "on no stage";

    auto page = std::make_shared<Container>();
    page->addChild(field);
    // The field sits two levels below the root, so the stage has to be found through its parents
    // and not on the field itself.
    auto root = std::make_shared<Container>();
    root->addChild(page);
    Stage stage, other;
    stage.setRoot(root);
    EXPECT_EQ(size(), estimated) << "on a stage given no measurer";
    other.setTextMeasurer(std::make_shared<FixedMeasurer>(Point{7, 8}));
    EXPECT_EQ(size(), estimated) << "another stage's measurer is not this one's";

    // The root was set before this, so the measurer must be looked up when needed and not fixed
    // when the tree joins the stage.
    stage.setTextMeasurer(std::make_shared<FixedMeasurer>(Point{40, 12}));
    EXPECT_EQ(size(), std::pair(40.0, 12.0)) << "given after the root";
    stage.setRoot(nullptr);
    EXPECT_EQ(size(), estimated) << "the root taken off the stage";
    // The same tree now answers 7 by 8, the measurer given to this stage before it had any root.
    other.setRoot(root);
    EXPECT_EQ(size(), std::pair(7.0, 8.0)) << "the root put on another stage";
    page->removeChild(*field);
    EXPECT_EQ(size(), estimated) << "the field taken off the page";
}

}  // namespace
}  // namespace zv::stage
