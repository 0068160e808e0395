// The small pictures: the busy indicator, the list's row icon and check boxes, the
// program's icon.
#include "art/artwork.h"

#include "art/canvas.h"
#include "art/motifs.h"

namespace art {

Image busy_frame(int frame, int size) {
  const double s = std::max(0.01, size / 24.0);
  Canvas c(size, size, s);
  const Vec centre{12, 12};
  const double r = 8.2;
  const double w = 2.8;
  c.ring(centre, r, w, rgb(kBlue, 0.14));
  // A comet: the head turns 30 degrees a frame, its tail fading over three quarters of a turn.
  const int f = ((frame % kBusyFrames) + kBusyFrames) % kBusyFrames;
  const double head = degrees(-90.0 + f * 360.0 / kBusyFrames);
  const double tail = degrees(270);
  c.fill_with(
      {0, 0, 24, 24}, [&](Vec p) { return d_arc(p, centre, r, head, -tail) - w / 2; },
      [&](Vec p) {
        double behind = head - std::atan2(p.y - centre.y, p.x - centre.x);
        behind = std::fmod(behind, 2 * kPi);
        if (behind < 0) behind += 2 * kPi;
        // Outside the arc: the head's round end or the tail's, whichever is nearer.
        if (behind > tail) behind = behind > (tail + 2 * kPi) / 2 ? 0 : tail;
        const double t = 1 - behind / tail;
        return faded(mix(rgb(kBrightTeal), rgb(kBlue), t), std::pow(t, 1.6));
      });
  return c.image();
}

Image row_icon(int size) {
  const double s = std::max(0.01, size / 16.0);
  Canvas c(size, size, s);
  sheet(c, c.snap({2, 0.5, 13.5, 15.5}), 4, rgb(0xFFFFFF), rgb(0xE6EDF5), rgb(0x7E92AA));
  // The seed mark: a teal disc with a white arrow, on the page's lower right.
  const Vec seed{10.5, 11};
  c.circle(seed, 4.6, rgb(0xFFFFFF));
  c.circle(seed, 3.9, Paint({0, 7}, rgb(kBrightTeal), {0, 15}, rgb(kTeal)));
  down_arrow(c, seed.x, seed.y - 2.4, seed.y + 2.1, 1.2, rgb(0xFFFFFF));
  c.line({4.5, 4.5}, {8.5, 4.5}, 1, rgb(kLine));
  c.line({4.5, 7.5}, {9.5, 7.5}, 1, rgb(kLine));
  c.line({4.5, 10.5}, {5.5, 10.5}, 1, rgb(kLine));
  return c.image();
}

Image check_box(bool checked, int size) {
  const double s = std::max(0.01, size / 14.0);
  Canvas c(size, size, s);
  const double px = c.pixel();
  const Box b = c.snap({0, 0, 14, 14});
  if (checked) {
    c.rect(b, 3, vertical(b, rgb(0x3B86E0), rgb(kBlue)));
    c.rect_border(b, 3, px, rgb(0x174F94));
    c.polyline({{3.6, 7.3}, {6, 9.7}, {10.6, 4.6}}, 1.9, rgb(0xFFFFFF));
  } else {
    c.rect(b, 3, vertical(b, rgb(0xFFFFFF), rgb(0xEEF2F7)));
    c.rect_border(b, 3, px, rgb(0x8093AA));
  }
  return c.image();
}

Image app_icon(int size) {
  const double s = std::max(0.01, size / 48.0);
  Canvas c(size, size, s);
  const double px = c.pixel();
  const bool small = size < 24;
  // Small icons fill their square; large ones leave a pixel or two for the edge to breathe.
  const double inset = small ? 0 : 2;
  emblem(c, {inset, inset}, 48 - 2 * inset, !small);
  if (!small) {
    c.rect_border({inset, inset, 48 - inset, 48 - inset}, (48 - 2 * inset) * 0.23, px,
                  rgb(0x0B3266, 0.5));
  }
  return c.image();
}

}  // namespace art
