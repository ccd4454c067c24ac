// The parts every machine is assembled from (shared by the helicopter
// families and the exotic shapes). Units: a machine is 100 units long.
#pragma once
#include <cmath>
#include <initializer_list>

#include "HeliShapes.h"

namespace assetgen {
namespace parts {

const Color kMetal = rgb(0x5a6270);
const Color kDarkMetal = rgb(0x2a2f38);

// One step of an outline: a point to go straight to, or a curve given by its
// two control points and its end.
struct Step {
    Step(double x, double y) : curve(false), v{x, y, 0, 0, 0, 0} {}
    Step(double x1, double y1, double x2, double y2, double x3, double y3)
        : curve(true), v{x1, y1, x2, y2, x3, y3} {}
    bool curve;
    double v[6];
};
// Traces a closed outline: from the first step's point through the others.
void outline(cairo_t* cr, std::initializer_list<Step> steps);
// Adds an ellipse centred at (cx, cy), or the part of it from angle a0 to a1.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double a0 = 0, double a1 = 2 * M_PI);
// A filled round spot.
void dot(cairo_t* cr, double x, double y, double r, const Color& c);

double lineWidth(cairo_t* cr);
Color outlineOf(const Color& c);
// Fills the current path lit from above between y0 and y1, outlines it, clears it.
void paintBody(cairo_t* cr, const Color& c, double y0, double y1);
void paintGlass(cairo_t* cr, double y0, double y1);
void shine(cairo_t* cr, double x0, double y, double x1, double width, double alpha);
void mainRotor(cairo_t* cr, double hx, double hy, double radius, int blades, double phase);
void tailRotor(cairo_t* cr, double x, double y, double r, double phase);
void mast(cairo_t* cr, double x, double top, double bottom);
// Two landing-gear legs from the body down to the ground, splayed outwards.
void struts(cairo_t* cr, double a, double b, double bodyY, double groundY, double width);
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
