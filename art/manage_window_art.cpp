// The pictures of the management window: its face and its rename button.
#include "art/artwork.h"

#include "art/canvas.h"
#include "art/motifs.h"

namespace art {

Image manage_background(int width, int height, double scale) {
  Canvas c(width, height, scale);
  const double px = c.pixel();
  const double w = c.design_width();
  const double h = c.design_height();
  constexpr double kBandBottom = 40;
  const Box band = c.snap({0, 0, w, kBandBottom});
  // The body starts at the snapped band edge, but its gradient is measured from the unsnapped 40,
  // so the shade does not move with snapping.
  c.rect({0, band.y1, w, h}, 0, vertical({0, kBandBottom, 0, h}, rgb(kPageColour), rgb(0xE9EEF4)));
  c.rect(band, 0,
         Paint({0, 0}, {w, kBandBottom},
               {{0, rgb(kDeepBlue)}, {0.6, rgb(0x1C5CA8)}, {1, rgb(0x0C6E80)}}));
  // A wash from faint white to faint black lights the band from the top, before its darker bottom
  // line.
  c.rect(band, 0, vertical(band, rgb(0xFFFFFF, 0.08), rgb(0x000000, 0.12)));
  c.rect(c.snap({0, kBandBottom - 1, w, kBandBottom}), 0, rgb(0x0B2F5E, 0.55));
  // The rule between the description and the row of labels under it.
  c.rect(c.snap({10, 242, w - 10, 243}), 0, rgb(0xC8D3E0));
  c.rect_border({0, 0, w, h}, 0, px, rgb(0x163A66));
  return c.image();
}

Image rename_picture(int width, int height, bool pressed) {
  // Fits a 36 × 36 design box into the shorter side: at 72 × 48, s = min(2, 1.33) = 1.33; the 0.01
  // floor keeps a zero size from giving a zero scale.
  const double s = std::max(0.01, std::min(width / 36.0, height / 36.0));
  Canvas c(width, height, s);
  // d is 0 when up and a whole device pixel or more when pressed; every coordinate below adds it,
  // so sheet, lines and pencil move together.
  const double d = light_button_face(c, 5, pressed);
  sheet(c, c.snap({7 + d, 6 + d, 22 + d, 29 + d}), 5, rgb(0xFFFFFF), rgb(0xE9EFF6), rgb(0xA4B4C7));
  for (int i = 0; i < 3; ++i) {
    const double y = 14.5 + i * 3.5 + d;
    c.line({10 + d, y}, {(i == 2 ? 15.0 : 18.5) + d, y}, 1.2, rgb(kLine));
  }
  // The pencil, lying across the sheet's lower right corner.
  const Vec tip{15 + d, 29 + d};
  const Vec end{29 + d, 12 + d};
  // The unit vector from tip to end; here end − tip is (14, −17), about 22 long.
  const Vec along = (end - tip) * (1 / length(end - tip));
  c.line(tip + along * 4.5, end, 4.2, Paint(tip, rgb(kAmber), end, rgb(0xE09A12)));
  c.line(end - along * 2.2, end, 4.2, rgb(0xE58A9A));
  // {along.y, −along.x} is perpendicular to along, so the nib's base is 4.2 wide, 4.8 along the
  // pencil, matching the body's stroke width.
  c.polygon({tip, tip + along * 4.8 + Vec{along.y, -along.x} * 2.1,
             tip + along * 4.8 - Vec{along.y, -along.x} * 2.1},
            rgb(0xF3D9B1));
  c.line(tip, tip + along * 1.6, 1.4, rgb(kInk));
  return c.image();
}

}  // namespace art
