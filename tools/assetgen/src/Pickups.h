// Pickup drawings, also used by the HUD icons (crystal, missile).
#pragma once
#include "Paint.h"

namespace assetgen {

void drawCrystal(cairo_t* cr, double cx, double cy, double size, const Color& c, double turn);
void drawSparkle(cairo_t* cr, double x, double y, double r, double alpha);
void drawBubble(cairo_t* cr, double cx, double cy, double r, const Color& rim, double pulse);
void bubbleShine(cairo_t* cr, double cx, double cy, double r);
void drawHeart(cairo_t* cr, double cx, double cy, double s);
void drawMissileIcon(cairo_t* cr, double cx, double cy, double len, double angle);

} // namespace assetgen
