/*
 * Draws the motifs that several pictures share onto a Canvas in design units, reading the canvas's
 * pixel size so edges stay one device pixel thick at any scale. sheet fills a five-point outline
 * whose top-right corner is cut, then edges it and shades the fold. emblem lays a rounded gradient
 * tile and adds down_arrow plus a tray polyline. light_button_face paints a whole-canvas button
 * and returns the offset callers add to what they draw on it.
 */
#include "art/motifs.h"

namespace art {

void sheet(Canvas& c, const Box& b, double fold, Colour top, Colour bottom, Colour border) {
  const std::initializer_list<Vec> outline = {
      {b.x0, b.y0}, {b.x1 - fold, b.y0}, {b.x1, b.y0 + fold}, {b.x1, b.y1}, {b.x0, b.y1}};
  // sd_polygon takes a vector, and the border's distance function calls it for every point it
  // tests.
  const std::vector<Vec> v(outline);
  const double px = c.pixel();
  c.polygon(outline, vertical(b, top, bottom));
  // The border lies just inside the outline.
  c.fill(
      b, [&](Vec p) { return std::abs(sd_polygon(p, v) + px / 2) - px / 2; }, border);
  // The fold: a small triangle a shade darker, with its own edge.
  c.polygon({{b.x1 - fold, b.y0}, {b.x1 - fold, b.y0 + fold}, {b.x1, b.y0 + fold}},
            Paint({b.x1 - fold, b.y0 + fold}, rgb(0xDCE4EE), {b.x1, b.y0}, rgb(0xF7F9FC)));
  // Moving the fold's edge half a pixel keeps its px-wide stroke inside the fold triangle instead
  // of straddling its sides.
  c.polyline({{b.x1 - fold + px / 2, b.y0},
              {b.x1 - fold + px / 2, b.y0 + fold - px / 2},
              {b.x1, b.y0 + fold - px / 2}},
             px, border);
}

void down_arrow(Canvas& c, double x, double y0, double y1, double w, const Paint& paint) {
  // The head's arms reach back half the arrow's length: for y0 = 0 and y1 = 10 they end at y = 5,
  // five to each side.
  const double head = (y1 - y0) * 0.5;
  c.polyline({{x, y0}, {x, y1 - w * 0.3}}, w, paint);
  c.polyline({{x - head, y1 - head}, {x, y1}, {x + head, y1 - head}}, w, paint);
}

void emblem(Canvas& c, Vec at, double s, bool detailed) {
  const Box tile{at.x, at.y, at.x + s, at.y + s};
  const double r = s * 0.23;
  const double px = c.pixel();
  c.rect(tile, r,
         Paint({at.x, at.y}, {at.x + s, at.y + s},
               {{0, rgb(0x2C7BD9)}, {0.55, rgb(kBlue)}, {1, rgb(kTeal)}}));
  if (detailed) {
    // A soft sheen on the upper half and a light inner edge.
    c.fill(
        tile,
        [&](Vec p) {
          // The sheen is the tile cut by a large circle above it; its lowest point is at.y +
          // 0.55s, where the sheen's gradient ends.
          return std::max(sd_box(p, tile, r),
                          sd_circle(p, {at.x + s * 0.2, at.y - s * 0.9}, s * 1.45));
        },
        Paint({0, at.y}, rgb(0xFFFFFF, 0.22), {0, at.y + s * 0.55}, rgb(0xFFFFFF, 0.04)));
    c.rect_border(tile, r, px, vertical(tile, rgb(0xFFFFFF, 0.35), rgb(0xFFFFFF, 0.08)));
  }
  // The stroke is 11% of the side but never under 1.6 device pixels: at s = 16 with px = 1, w =
  // 1.76.
  const double w = std::max(s * 0.11, 1.6 * px);
  down_arrow(c, at.x + s / 2, at.y + s * 0.2, at.y + s * 0.6, w, rgb(0xFFFFFF));
  c.polyline({{at.x + s * 0.24, at.y + s * 0.6},
              {at.x + s * 0.24, at.y + s * 0.76},
              {at.x + s * 0.76, at.y + s * 0.76},
              {at.x + s * 0.76, at.y + s * 0.6}},
             w, rgb(0xFFFFFF, 0.92));
}

double light_button_face(Canvas& c, double radius, bool pressed) {
  const double px = c.pixel();
  const Box face = c.snap({0, 0, c.design_width(), c.design_height()});
  if (pressed) {
    c.rect(face, radius, vertical(face, rgb(0xD3DDE9), rgb(0xE4EAF1)));
    c.rect_border(face, radius, px, rgb(0x8597AE));
    // The pressed offset is one device pixel per rounded scale step, at least one: at scale 2.4 it
    // is 2 × px.
    return px * std::max(1.0, std::round(c.scale()));
  }
  c.rect(face, radius, vertical(face, rgb(0xFFFFFF), rgb(0xE3EAF2)));
  c.rect_border(face, radius, px, vertical(face, rgb(0xB3C1D1), rgb(0x98A9BE)));
  // A highlight one pixel inside the border, its radius one smaller, fading from white to clear
  // downwards.
  c.rect_border(face.grow(-px), radius - 1, px,
                vertical(face, rgb(0xFFFFFF, 0.9), rgb(0xFFFFFF, 0)));
  return 0;
}

}  // namespace art
