// The parts every machine is assembled from (shared by the helicopter
// families and the exotic shapes). Units: a machine is 100 units long.
#pragma once
#include "HeliShapes.h"

namespace assetgen {
namespace parts {

const Color kMetal = rgb(0x5a6270);
const Color kDarkMetal = rgb(0x2a2f38);

double lineWidth(cairo_t* cr);
Color outlineOf(const Color& c);
// Fills the current path lit from above between y0 and y1, outlines it, clears it.
void paintBody(cairo_t* cr, const Color& c, double y0, double y1);
void paintGlass(cairo_t* cr, double y0, double y1);
void shine(cairo_t* cr, double x0, double y, double x1, double width, double alpha);
void mainRotor(cairo_t* cr, double hx, double hy, double radius, int blades, double phase);
void tailRotor(cairo_t* cr, double x, double y, double r, double phase);
void mast(cairo_t* cr, double x, double top, double bottom);
void skids(cairo_t* cr, double x0, double x1, double bodyY, double groundY, double strutA, double strutB);
void wheel(cairo_t* cr, double x, double y, double r);
void tailFin(cairo_t* cr, const Color& c, double x, double baseY, double topY, double w);
void window(cairo_t* cr, double x, double y, double w, double h);
void rivets(cairo_t* cr, double x0, double x1, double y, int n, const Color& c);
void missile(cairo_t* cr, double x, double y, double len);

} // namespace parts

// The shapes that are not helicopters in the usual sense (HeliExotic.cpp).
void drawCar(cairo_t* cr, const HeliLook& k, double phase, double t);
void drawMine(cairo_t* cr, const HeliLook& k, int phase, int count);
void drawSnake(cairo_t* cr, const HeliLook& k, double phase, double t);
void drawHema(cairo_t* cr, const HeliLook& k, double phase, double t);
void drawRaza(cairo_t* cr, const HeliLook& k, double phase, double t);

} // namespace assetgen
