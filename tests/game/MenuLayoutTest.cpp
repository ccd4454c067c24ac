// Where the menu screens put things, at several screen sizes. Every expected
// value below is worked out from the layout rules with the arithmetic the game
// uses: plain float products and sums, except that a term with a fractional
// constant (1.1, 1.3, 32.5, 0.5, 0.7 ...) is computed in double and only the
// result is stored as a float, and the level grid's whole points truncate.
// Positions are compared exactly: a term done in the wrong precision moves a
// node by one float step at some of these sizes, and a wrong truncation by a
// whole point.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntryScene.h"
#include "GameOverScene.h"
#include "GameTestSupport.h"
#include "LevelSelectItem.h"
#include "LevelSelectLayer.h"
#include "MyUtil.h"
#include "SavedKeys.h"
#include "StoreScene.h"
#include "UpgradeScene.h"

namespace {

// Phone and desktop screens, and two odd heights where the 1.3 m of the
// panels is one float step off when it is not done in double.
const engine::Size kMenuSizes[] = {{1136, 640}, {1280, 720}, {1920, 1080}, {1334, 750}, {2400, 1080},
                               {800, 480},  {1024, 768}, {2960, 1440}, {1600, 1199}, {1560, 786}};

std::string menuSizeName(engine::Size size) {
    return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

engine::PlatformOptions menuOptionsAt(engine::Size size) {
    engine::PlatformOptions options = gametest::TestPlatform::defaultOptions();
    options.visibleSize = size;
    return options;
}

// The direct child of `parent` showing `image` (sprite or button), the
// `nth` one of them in drawing order.
engine::Node* child(engine::Node* parent, const std::string& image, int nth = 0) {
    for (const auto& c : parent->getChildren()) {
        const char* shown = c->shownImage();
        if (shown && image == shown && nth-- == 0) return c.get();
    }
    ADD_FAILURE() << "no child shows " << image;
    return nullptr;
}

// The button showing `image` in any menu of `layer`.
engine::Node* button(engine::Node* layer, const std::string& image) {
    for (const auto& c : layer->getChildren())
        if (dynamic_cast<engine::Menu*>(c.get()))
            for (const auto& item : c->getChildren()) {
                const char* shown = item->shownImage();
                if (shown && image == shown) return item.get();
            }
    ADD_FAILURE() << "no button shows " << image;
    return nullptr;
}

// The text labels of `layer` at drawing order `order`, in the order added.
std::vector<engine::TextLabel*> labelsAt(engine::Node* layer, int order) {
    std::vector<engine::TextLabel*> out;
    for (const auto& c : layer->getChildren())
        if (auto* label = dynamic_cast<engine::TextLabel*>(c.get()); label && c->getLocalOrder() == order)
            out.push_back(label);
    return out;
}

engine::TextLabel* labelWith(engine::Node* layer, const std::string& text) {
    for (const auto& c : layer->getChildren())
        if (auto* label = dynamic_cast<engine::TextLabel*>(c.get()); label && label->getText() == text)
            return label;
    ADD_FAILURE() << "no label shows " << text;
    return nullptr;
}

float width(const engine::Node* n) { return n->getContentSize().width; }
float height(const engine::Node* n) { return n->getContentSize().height; }

// Every screen's scale: the visible height over the background's height.
float screenScale(engine::Node* layer, engine::Size visible) {
    return visible.height / height(child(layer, "bg1.png"));
}

// The background fills the height from the left edge, scaled by s.
void expectBackground(engine::Node* layer, engine::Size visible) {
    engine::Node* bg = child(layer, "bg1.png");
    const float s = visible.height / height(bg);
    EXPECT_EQ(bg->getScale(), s);
    EXPECT_EQ(bg->getPositionX(), width(bg) * s / 2);
    EXPECT_EQ(bg->getPositionY(), visible.height / 2);
    EXPECT_EQ(bg->getLocalOrder(), 0);
}

// The balance at the top right: the icon one width in from the edge and 1.1
// heights down, the label's right edge on the icon's left edge.
void expectGoldCorner(engine::Node* layer, engine::Size visible, float s) {
    engine::Node* icon = nullptr;
    for (const auto& c : layer->getChildren())
        if (c->shownImage() && std::string(c->shownImage()) == "ic_gold.png" && c->getLocalOrder() == 5)
            icon = c.get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPositionX(), visible.width - width(icon) * s);
    EXPECT_EQ(icon->getPositionY(), static_cast<float>(visible.height - 1.1 * height(icon) * s));
    const std::vector<engine::TextLabel*> gold = labelsAt(layer, 5);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0]->getPositionX(), icon->getPositionX() - width(gold[0]) * s / 2 - width(icon) * s / 2);
    EXPECT_EQ(gold[0]->getPositionY(), icon->getPositionY());
}

// The eight stats values of a panel: right edges on the panel's right edge
// + 45 s, rows 32.5 s apart from 14 s under its top.
void expectStatRows(const std::vector<engine::TextLabel*>& rows, const engine::Node* panel, float s) {
    ASSERT_EQ(rows.size(), 8u);
    const float top = panel->getPositionY() + height(panel) * s / 2;
    const float right = panel->getPositionX() + width(panel) * s / 2 + 45 * s;
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        EXPECT_EQ(rows[k]->getPositionX(), right - width(rows[k]) * s / 2);
        EXPECT_EQ(rows[k]->getPositionY(), static_cast<float>(top - 14 * s - k * 32.5 * s));
    }
}

// The price icon sits half the label's shown width and m right of its centre.
void expectPriceIcon(const engine::Node* label, const engine::Node* icon, float m) {
    EXPECT_EQ(icon->getPositionX(),
              static_cast<float>(label->getPositionX() + width(label) * label->getScale() * 0.5 + m));
}

} // namespace

TEST(MenuLayout, TitleColumnIsSpacedByTheRankButton) {
    for (engine::Size visible : kMenuSizes) {
        SCOPED_TRACE(menuSizeName(visible));
        gametest::TestPlatform env(menuOptionsAt(visible));
        auto layer = EntryScene::create();
        ASSERT_TRUE(layer);
        expectBackground(layer.get(), visible);
        const float s = screenScale(layer.get(), visible);
        engine::Node* rank = button(layer.get(), "btn_rank_en.png");
        ASSERT_NE(rank, nullptr);
        const float bw = width(rank) * s, bh = height(rank) * s;
        float y = static_cast<float>(0.6 * bh);
        for (const char* image : {"btn_rank_en.png", "btn_store_en.png", "btn_resume_en.png", "btn_start_en.png"}) {
            SCOPED_TRACE(image);
            engine::Node* b = button(layer.get(), image);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->getScale(), s);
            EXPECT_EQ(b->getPositionX(), static_cast<float>(visible.width - 0.7 * bw));
            EXPECT_EQ(b->getPositionY(), y);
            y = static_cast<float>(y + 1.1 * bh);
        }
        // The title pictures hang from the top-left corner, one under another,
        // at the screen's scale unless that would reach within a margin of
        // the button column (4:3): then they shrink to end there.
        engine::Node* i1 = child(layer.get(), "entry_icon1.png");
        engine::Node* i2 = child(layer.get(), "entry_icon2.png");
        engine::Node* i3 = child(layer.get(), "entry_icon3.png");
        const float H = visible.height;
        const float titleW = std::max(width(i1), width(i2) + width(i3));
        const float room = static_cast<float>(static_cast<float>(visible.width - 0.7 * bw) - 0.5 * bw) - H / 40;
        const float t = titleW * s > room ? room / titleW : s;
        EXPECT_EQ(i1->getScale(), t);
        EXPECT_LE(width(i2) * t + width(i3) * t, room + 0.01f);
        EXPECT_EQ(i1->getPositionY(), H - H / 20 - height(i1) * t / 2);
        EXPECT_EQ(i2->getPositionX(), width(i2) * t / 2);
        EXPECT_EQ(i2->getPositionY(), i1->getPositionY() - height(i1) * t / 2 - height(i2) * t / 2);
        EXPECT_EQ(i3->getPositionX(), i2->getPositionX() + width(i2) * t / 2 + width(i3) * t / 2);
    }
}

TEST(MenuLayout, ResultScreenBalanceAndBoard) {
    for (engine::Size visible : kMenuSizes) {
        SCOPED_TRACE(menuSizeName(visible));
        gametest::TestPlatform env(menuOptionsAt(visible));
        MyUtil::setInt(SavedKeys::GOLD_NUM, 987654);
        auto layer = GameOverScene::create();
        ASSERT_TRUE(layer);
        expectBackground(layer.get(), visible);
        const float s = screenScale(layer.get(), visible);
        expectGoldCorner(layer.get(), visible, s);
        engine::Node* board = child(layer.get(), "data_board_en.png");
        EXPECT_EQ(board->getPositionX(), width(board) * s / 2 + 24 * s);
        EXPECT_EQ(board->getPositionY(), height(board) * s / 2);
    }
}

// The three results stand right-aligned 30 points (at the scale) inside the
// board's right edge: the score 46 above its centre, the best 13 and the total
// 73 below; the new-best badge right under the best value.
TEST(MenuLayout, ResultBoardValuesAndBadge) {
    gametest::TestPlatform env;
    MyUtil::setInt(SavedKeys::KEY_SCORE, 1234);
    MyUtil::setInt(SavedKeys::KEY_BEST, 56789);
    MyUtil::setInt(SavedKeys::KEY_TOTAL, 999999);
    MyUtil::setInt(SavedKeys::KEY_NEW_BEST, 1);
    auto layer = GameOverScene::create();
    ASSERT_TRUE(layer);
    const float s = screenScale(layer.get(), {1136, 640});
    engine::Node* board = child(layer.get(), "data_board_en.png");
    const float right = board->getPositionX() + width(board) * s / 2;
    struct Row { const char* text; float dy; };
    for (const Row& row : {Row{"1234", 46}, Row{"56789", -13}, Row{"999999", -73}}) {
        SCOPED_TRACE(row.text);
        engine::TextLabel* label = labelWith(layer.get(), row.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLocalOrder(), 1);
        EXPECT_FLOAT_EQ(label->getPositionX() + width(label) * s / 2, right - 30 * s);
        EXPECT_FLOAT_EQ(label->getPositionY(), board->getPositionY() + row.dy * s);
    }
    engine::TextLabel* best = labelWith(layer.get(), "56789");
    engine::Node* badge = child(layer.get(), "new_best_en.png");
    ASSERT_TRUE(best && badge);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_FLOAT_EQ(badge->getPositionX() + width(badge) * s / 2, right - 30 * s);
    EXPECT_FLOAT_EQ(badge->getPositionY(),
                    best->getPositionY() - height(best) * s / 2 - height(badge) * s / 2 - s);
}

TEST(MenuLayout, StorePanelRowsAndPrice) {
    for (engine::Size visible : kMenuSizes) {
        SCOPED_TRACE(menuSizeName(visible));
        gametest::TestPlatform env(menuOptionsAt(visible));
        auto layer = StoreScene::create();
        ASSERT_TRUE(layer);
        expectBackground(layer.get(), visible);
        const float W = visible.width, H = visible.height, s = screenScale(layer.get(), visible), m = H / 40;
        expectGoldCorner(layer.get(), visible, s);

        const float backH = height(button(layer.get(), "btn_back_en.png")) * s;
        const float nextW = width(button(layer.get(), "next.png")) * s;
        const float frameW = W - 2 * (nextW + m), frameY = (H - backH) / 2;
        engine::Node* frame = child(layer.get(), "frame.png");
        EXPECT_EQ(frame->getPositionX(), frameW / 2 + nextW + m);
        EXPECT_EQ(frame->getPositionY(), frameY);
        engine::Node* panel = child(layer.get(), "level_data_en.png");
        EXPECT_EQ(panel->getPositionX(), width(panel) * s / 2 + (frame->getPositionX() - frameW / 2) + 2 * m);
        EXPECT_EQ(panel->getPositionY(), static_cast<float>(frameY + 1.3 * m));
        expectStatRows(labelsAt(layer.get(), 1), panel, s);

        // Kind 1 is for sale: its price and icon show after the refresh.
        layer->menuNextHeliCallback(nullptr);
        expectStatRows(labelsAt(layer.get(), 1), panel, s);
        engine::TextLabel* price = labelWith(layer.get(), "500");
        ASSERT_NE(price, nullptr);
        expectPriceIcon(price, child(layer.get(), "ic_gold.png", 0), m);
    }
}

TEST(MenuLayout, UpgradePanelsPriceAndMessage) {
    for (engine::Size visible : kMenuSizes) {
        SCOPED_TRACE(menuSizeName(visible));
        gametest::TestPlatform env(menuOptionsAt(visible));
        auto layer = UpgradeScene::create();
        ASSERT_TRUE(layer);
        expectBackground(layer.get(), visible);
        const float W = visible.width, H = visible.height, s = screenScale(layer.get(), visible), m = H / 40;
        expectGoldCorner(layer.get(), visible, s);

        // The store's arrows lend their size to the frame here without being shown.
        auto arrow = engine::Sprite::create("next.png");
        ASSERT_TRUE(arrow);
        const float frameW = W - 2 * (width(arrow.get()) * s + m);
        engine::Node* frame = child(layer.get(), "frame.png");
        EXPECT_EQ(frame->getPositionX(), frameW / 2 + width(arrow.get()) * s + m);
        const float frameLeft = frame->getPositionX() - frameW / 2;
        engine::Node* current = child(layer.get(), "level_data_current_en.png");
        engine::Node* next = child(layer.get(), "level_data_next_en.png");
        // Each panel with its values 45 points past it takes half the frame
        // less three margins; where that is too small at s (4:3) both shrink.
        const float half = frameW / 2 - 3 * m;
        const float p = (width(current) + 45) * s > half ? half / (width(current) + 45) : s;
        EXPECT_EQ(current->getScale(), p);
        EXPECT_EQ(next->getScale(), p);
        EXPECT_EQ(current->getPositionX(), width(current) * p / 2 + frameLeft + 2 * m);
        EXPECT_EQ(current->getPositionY(), static_cast<float>(frame->getPositionY() + 1.3 * m));
        EXPECT_EQ(next->getPositionX(), frameLeft + frameW / 2 + width(next) * p / 2 + 2 * m);
        EXPECT_EQ(next->getPositionY(), current->getPositionY());

        // Order 1 holds the current and the next value of each row in turn.
        const std::vector<engine::TextLabel*> values = labelsAt(layer.get(), 1);
        ASSERT_EQ(values.size(), 16u);
        std::vector<engine::TextLabel*> currentRows, nextRows;
        for (size_t i = 0; i < values.size(); ++i) (i % 2 ? nextRows : currentRows).push_back(values[i]);
        expectStatRows(currentRows, current, p);
        expectStatRows(nextRows, next, p);

        engine::TextLabel* price = labelWith(layer.get(), "1000");
        ASSERT_NE(price, nullptr);
        expectPriceIcon(price, child(layer.get(), "ic_gold.png", 0), m);
        engine::TextLabel* message = labelWith(layer.get(), "Not enough crystal.");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getPositionX(), price->getPositionX());
        EXPECT_EQ(message->getPositionY(),
                  static_cast<float>(price->getPositionY() - 0.7 * height(price) * s));
    }
}

TEST(MenuLayout, LevelSelectBackgroundAndBackButton) {
    for (engine::Size visible : kMenuSizes) {
        SCOPED_TRACE(menuSizeName(visible));
        gametest::TestPlatform env(menuOptionsAt(visible));
        auto layer = LevelSelectLayer::create();
        ASSERT_TRUE(layer);
        expectBackground(layer.get(), visible);
        const float s = screenScale(layer.get(), visible);
        engine::Node* back = button(layer.get(), "btn_back_en.png");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getScale(), s);
        EXPECT_EQ(back->getPositionX(), width(back) * s / 2);
        EXPECT_EQ(back->getPositionY(), visible.height - height(back) * s / 2);
    }
}

// The grid's pitch and scale are floats (W / 791 and so on); only the start
// point is worked out in double; every whole point truncates. At widths that
// are multiples of 7 the column pitch lands next to a whole number, where the
// precision decides the truncation.
TEST(MenuLayout, LevelGridTruncatesToWholePoints) {
    struct Case {
        engine::Size visible;
        int columns[4];
        int rows[3];
    };
    const Case cases[] = {
        {{791, 565}, {226, 339, 452, 565}, {416, 282, 148}},
        {{1136, 640}, {324, 486, 648, 810}, {471, 319, 167}},
        {{1680, 1050}, {480, 720, 960, 1200}, {774, 524, 274}},
        {{861, 600}, {245, 368, 491, 614}, {442, 299, 156}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(menuSizeName(c.visible));
        gametest::TestPlatform env(menuOptionsAt(c.visible));
        auto layer = LevelSelectLayer::create();
        ASSERT_TRUE(layer);
        std::vector<engine::Node*> items;
        for (const auto& n : layer->content()->levelMenu()->getChildren())
            if (dynamic_cast<LevelSelectItem*>(n.get())) items.push_back(n.get());
        ASSERT_EQ(items.size(), 12u);
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1));
            EXPECT_EQ(items[i]->getPositionX(), static_cast<float>(c.columns[i % 4]));
            EXPECT_EQ(items[i]->getPositionY(), static_cast<float>(c.rows[i / 4]));
            EXPECT_EQ(items[i]->getScale(), c.visible.width / 791.0f);
        }
    }
}

// The buttons keep k = W / 791 while a row of them clears the next (row
// pitch b = H / 565 * 134); with the 96-point tiles the rows would first
// meet at W / H = 134 * 791 / (565 * 96) = 1.9542, so at 640 high 1250
// wide still scales by k and 1251 wide is past it. There the buttons take
// the height of one row pitch and the rows just meet.
TEST(MenuLayout, LevelTilesScaleWithTheWidthUntilTheRowsWouldMeet) {
    const float capped = 640.0f / 565 * 134 / 96.0f;
    struct Case {
        engine::Size visible;
        float scale;
    };
    const Case cases[] = {
        {{1136, 640}, 1136 / 791.0f}, {{1200, 640}, 1200 / 791.0f}, {{1250, 640}, 1250 / 791.0f},
        {{1251, 640}, capped},        {{1280, 640}, capped},        {{1504, 640}, capped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(menuSizeName(c.visible));
        gametest::TestPlatform env(menuOptionsAt(c.visible));
        auto layer = LevelSelectLayer::create();
        ASSERT_TRUE(layer);
        std::vector<engine::Node*> items;
        for (const auto& n : layer->content()->levelMenu()->getChildren())
            if (dynamic_cast<LevelSelectItem*>(n.get())) items.push_back(n.get());
        ASSERT_EQ(items.size(), 12u);
        ASSERT_EQ(height(items[0]), 96.0f);
        for (const engine::Node* item : items) EXPECT_EQ(item->getScale(), c.scale);
        // One column's buttons never reach into each other.
        const float rowGap = items[0]->getPositionY() - items[4]->getPositionY();
        EXPECT_LE(96 * c.scale, rowGap);
    }
}
