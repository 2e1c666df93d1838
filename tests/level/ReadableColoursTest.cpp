// What the player reads: every on-screen text stands out from what lies behind it by at least
// 4.5:1 over every day's sky, on a plate or with an outline; texts and touch targets are big
// enough on a phone; and the colours of the sides, hazards and pick-ups stay apart, also for a
// deuteranope.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIElements.h"
#include "tests/level/ColourMath.h"
#include "tests/level/DayLevel.h"

namespace {

using readable_test::Ciede2000;
using readable_test::Contrast;
using readable_test::Deuteranopia;
using readable_test::Over;

// The glyphs' outline, as the renderer draws it.
constexpr vorn::Rgba kOutline{0.04f, 0.04f, 0.06f, 1};
// A 390×844 CSS-pixel portrait phone at three device pixels per CSS pixel.
constexpr vorn::Vec2 kPhone{390 * 3, 844 * 3};
constexpr float kDevicePixels = 3;
float CssPixels(float uiPixels) { return uiPixels * vorn::UIElement::UIScale(kPhone) / kDevicePixels; }

TEST(ColourMathTest, MatchesPublishedValues) {
  // Sharma, Wu and Dalal's CIEDE2000 test pairs 1 and 17.
  EXPECT_NEAR(Ciede2000(readable_test::Lab{50, 2.6772, -79.7751}, readable_test::Lab{50, 0, -82.7485}), 2.0425, 1e-4);
  EXPECT_NEAR(Ciede2000(readable_test::Lab{50, 2.5, 0}, readable_test::Lab{73, 25, -18}), 27.1492, 1e-4);
  EXPECT_NEAR(Contrast({1, 1, 1, 1}, {0, 0, 0, 1}), 21, 1e-9);
  // A deuteranope sees pure red and green as near one colour.
  EXPECT_LT(Ciede2000(Deuteranopia({0.8f, 0.3f, 0.1f, 1}), Deuteranopia({0.45f, 0.45f, 0.1f, 1})), 10);
}

class ReadableScreenTest : public readable_test::DayLevel, public ::testing::WithParamInterface<const char*> {
 protected:
  std::vector<vorn::Rgba> Skies() {
    std::vector<vorn::Rgba> skies;
    world.ForEachObject([&](vorn::SceneObject& o) {
      if (const auto* cam = o.GetComponent<vorn::Camera>())
        for (const vorn::Rgba& c : {cam->skyTopColor, cam->skyHorizonColor, cam->backgroundColor, cam->fogColor})
          if (c.a > 0) skies.push_back(c);
    });
    return skies;
  }
  // The plate a screen text is drawn on: a rectangle on its own object or the nearest one above.
  static const vorn::UIRect* PlateOf(const vorn::SceneObject& o) {
    for (const vorn::SceneObject* p = &o; p; p = p->parent())
      if (const auto* rect = p->GetComponent<vorn::UIRect>(); rect && rect->color.a >= 0.5f) return rect;
    return nullptr;
  }
};

TEST_P(ReadableScreenTest, EveryTextReadsOverEverySkyAndIsBigEnough) {
  Load(GetParam());
  const std::vector<vorn::Rgba> skies = Skies();
  ASSERT_FALSE(skies.empty());
  int texts = 0;
  world.ForEachObject([&](vorn::SceneObject& o) {
    for (const vorn::UIText* text : o.GetComponents<vorn::UIText>()) {
      ++texts;
      const std::string where = std::string(GetParam()) + " " + o.fileId() + " \"" + text->text + "\"";
      EXPECT_GE(CssPixels(text->fontSize), 14) << where;
      if (text->outline > 0) {
        EXPECT_GE(Contrast(text->color, kOutline), 4.5) << where << " on its outline";
        EXPECT_GE(CssPixels(text->outline), 1) << where << " outline";
        continue;
      }
      const vorn::UIRect* plate = text->worldSpace ? nullptr : PlateOf(o);
      ASSERT_NE(plate, nullptr) << where << ": neither a plate nor an outline";
      for (const vorn::Rgba& sky : skies)
        EXPECT_GE(Contrast(text->color, Over(plate->color, sky)), 4.5)
            << where << " over the sky " << sky.r << " " << sky.g << " " << sky.b;
    }
    for (const vorn::UIButton* button : o.GetComponents<vorn::UIButton>()) {
      EXPECT_GE(CssPixels(button->size.x), 44) << o.fileId();
      EXPECT_GE(CssPixels(button->size.y), 44) << o.fileId();
      EXPECT_GE(CssPixels(std::min(36.0f, button->size.y * 0.45f)), 14) << o.fileId() << " label";
    }
  });
  EXPECT_GT(texts, 3);
}

INSTANTIATE_TEST_SUITE_P(EachScreen, ReadableScreenTest,
                         ::testing::Values("Start", "Day 1", "Day 2", "Day 3", "Day 12", "Day 30"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::erase(name, ' ');
                           return name;
                         });

class HudFiguresTest : public readable_test::DayLevel, public ::testing::WithParamInterface<const char*> {};

TEST_P(HudFiguresTest, TheFortressNumbersAreTheHudsBiggestFigures) {
  Load(GetParam());
  const float number = Get<vorn::UIText>("hud/allyHealth").fontSize;
  EXPECT_EQ(Get<vorn::UIText>("hud/enemyHealth").fontSize, number);
  EXPECT_GE(CssPixels(number), 28);
  EXPECT_GT(number, Get<vorn::UIText>("hud/allyCaption").fontSize * 1.5f);
  EXPECT_GT(number, Get<vorn::UIText>("hud/title").fontSize);
}

TEST_P(HudFiguresTest, EachFortressNumberSitsOnItsBarAsOneLabel) {
  Load(GetParam());
  for (const char* look : {"allyFortressLook", "enemyFortressLook"}) {
    const std::string id = look;
    const vorn::SceneObject& bar = Obj((id + "/bar").c_str());
    const vorn::SceneObject& number = Obj((id + "/health").c_str());
    const auto& text = *number.GetComponent<vorn::UIText>();
    const auto& back = *Obj((id + "/barBack").c_str()).GetComponent<vorn::UIRect>();
    // Drawn from one spot, a fixed number of UI pixels apart whatever the distance.
    EXPECT_EQ(number.position(), bar.position()) << look;
    EXPECT_TRUE(text.worldSpace && bar.GetComponent<vorn::UIRect>()->worldSpace) << look;
    EXPECT_EQ(text.screenOffset.x, 0) << look;
    // Just clear of the bar's back: the number's lower half above the bar's upper half.
    EXPECT_GE(text.screenOffset.y, back.size.y / 2 + text.fontSize * 0.35f) << look;
    EXPECT_LE(text.screenOffset.y, back.size.y / 2 + text.fontSize) << look;
  }
}

class ReadablePaletteTest : public readable_test::DayLevel, public ::testing::WithParamInterface<const char*> {
 protected:
  vorn::Rgba ColourOf(const char* id) {
    const vorn::Renderer* r = Obj(id).GetComponent<vorn::Renderer>();
    EXPECT_TRUE(r && r->sharedMaterial) << id;
    return r && r->sharedMaterial ? r->sharedMaterial->color() : vorn::Rgba{};
  }
};

TEST_P(ReadablePaletteTest, SidesHazardsAndPickupsStayApartAlsoForADeuteranope) {
  Load(GetParam());
  struct Swatch {
    const char* kind;
    const char* id;
  } swatches[] = {
      {"player", "player"},
      {"player", "allyClone"},
      {"enemy", "opponent"},
      {"enemy", "enemyClone"},
      {"hazard", "obstacle1"},
      {"hazard", "gate/beam"},
      {"clone pick-up", "clonePickup"},
      {"shield pick-up", "shieldPickup"},
      {"shield pick-up", "player/shieldAura"},
  };
  // Well apart at a glance: a difference of 2.3 is barely noticeable side by side.
  constexpr double kApart = 15;
  for (const Swatch& a : swatches)
    for (const Swatch& b : swatches) {
      if (std::string(a.kind) >= std::string(b.kind)) continue;
      vorn::Rgba ca = ColourOf(a.id), cb = ColourOf(b.id);
      ca.a = cb.a = 1;
      const std::string pair =
          std::string(GetParam()) + ": " + a.id + " (" + a.kind + ") and " + b.id + " (" + b.kind + ")";
      EXPECT_GE(Ciede2000(ca, cb), kApart) << pair;
      EXPECT_GE(Ciede2000(Deuteranopia(ca), Deuteranopia(cb)), kApart) << pair << " for a deuteranope";
    }
}

INSTANTIATE_TEST_SUITE_P(EachDay, HudFiguresTest, ::testing::Values("Day 1", "Day 2", "Day 3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::erase(name, ' ');
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(EachDay, ReadablePaletteTest, ::testing::Values("Day 1", "Day 2", "Day 3"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::erase(name, ' ');
                           return name;
                         });

}  // namespace
