// The pictures of MainWindow: its face, the tool bar's four pictures and the content-search
// button.
#include "art/artwork.h"

#include "art/canvas.h"
#include "art/motifs.h"

namespace art {

namespace {

// ---- The tool bar's glyphs, drawn in a 44 × 44 box ----

void glyph_open(Canvas& c) {
  const double px = c.pixel();
  // Folder back with its tab.
  const Paint back = vertical({0, 8, 0, 36}, rgb(0xE9A82A), rgb(0xC9820E));
  c.rect({7, 9, 19, 15}, 2, back);
  c.rect({7, 12, 37, 36}, 2.2, back);
  // The torrent file standing in the folder.
  sheet(c, {12, 5, 32, 30}, 6, rgb(0xFFFFFF), rgb(0xE9EFF6), rgb(0xA4B4C7));
  for (int i = 0; i < 3; ++i) {
    const double y = 11.5 + i * 3.5;
    c.line({15.5, y}, {i == 0 ? 24.0 : 28.5, y}, 1.4, rgb(kLine));
  }
  // The folder's front leaf, tipped open.
  const std::initializer_list<Vec> leaf = {{9.5, 20}, {40, 20}, {36.5, 36}, {6, 36}};
  c.polygon(leaf, Paint({0, 20}, rgb(0xFFD66B), {0, 36}, rgb(0xF1B02C)), 0.8);
  c.line({10.8, 20.6}, {38.6, 20.6}, px * 1.2, rgb(0xFFF1C4, 0.9));
}

void glyph_disk_search(Canvas& c) {
  const double px = c.pixel();
  const Vec lens{27.5, 16};
  const double lens_r = 8;
  // The drive, cut around the magnifier so the two read apart.
  const Box body{5, 19, 35, 36};
  c.rect(body, 3.5, vertical(body, rgb(0xFFFFFF), rgb(0xCFD9E4)));
  c.rect({5, 29, 35, 36}, 3.5, vertical({0, 29, 0, 36}, rgb(0xDDE5EE), rgb(0xBFCBD9)));
  c.rect_border(body, 3.5, px, rgb(0x8DA0B6));
  c.line({9, 32.5}, {18, 32.5}, 1.5, rgb(0x8DA0B6));
  c.circle({30, 32.5}, 3.6, rgb(0x22D3A6, 0.6), 3);
  c.circle({30, 32.5}, 1.9, rgb(0x22D3A6));
  c.erase({0, 0, 44, 44}, [&](Vec p) { return sd_circle(p, lens, lens_r + 3.6); });
  c.erase({0, 0, 44, 44}, [&](Vec p) {
    return d_segment(p, lens + Vec{5.6, 5.6}, {39.5, 29.5}) - 4.6;
  });
  // The magnifier: a glass with a light rim and a sturdy handle.
  c.circle(lens, lens_r,
           Paint({lens.x - 6, lens.y - 6}, rgb(0xE9FBFF, 0.92), {lens.x + 6, lens.y + 6},
                 rgb(0x9ADFF2, 0.75)));
  c.fill(
      {lens.x - 8, lens.y - 8, lens.x + 8, lens.y + 8},
      [&](Vec p) { return d_arc(p, lens, lens_r - 3.4, degrees(200), degrees(70)) - 0.9; },
      rgb(0xFFFFFF, 0.9));
  c.ring(lens, lens_r, 2.8, Paint({0, 8}, rgb(0xFFFFFF), {0, 24}, rgb(0xDCE6F0)));
  c.line(lens + Vec{6.4, 6.4}, {38.5, 28.5}, 4.4,
         Paint({30, 20}, rgb(0xFFFFFF), {39, 29}, rgb(0xC9D6E4)));
}

void glyph_report(Canvas& c) {
  const double px = c.pixel();
  sheet(c, {9, 4, 35, 39}, 7, rgb(0xFFFFFF), rgb(0xE9EFF6), rgb(0xA4B4C7));
  c.line({13, 10.5}, {24, 10.5}, 1.6, rgb(kBlue));
  c.line({13, 15}, {30, 15}, 1.3, rgb(kLine));
  c.line({13, 18.5}, {27, 18.5}, 1.3, rgb(kLine));
  // A bar chart standing on its base line.
  const struct {
    double x, top;
    unsigned colour;
  } bars[] = {{13.5, 28, 0x3D8BE8}, {19.5, 23, kBrightTeal}, {25.5, 26, kAmber}};
  for (const auto& b : bars) {
    c.rect({b.x, b.top, b.x + 4.5, 34.5}, 0.8,
           Paint({0, b.top}, rgb(b.colour), {0, 34}, mix(rgb(b.colour), rgb(0x000000), 0.18)));
  }
  c.line({12.5, 34.5 + px / 2}, {31.5, 34.5 + px / 2}, px, rgb(0x7D90A8));
}

void glyph_tools(Canvas& c) {
  const double px = c.pixel();
  // Two chain links along the diagonal, each passing over the other once.
  const double k = std::sqrt(0.5);
  const Vec axis{k, -k};
  const Vec a{16.5, 27.5};
  const Vec b{27.5, 16.5};
  const double half = 5.2;
  const double r = 6.3;
  const double w = 3.6;
  const auto link = [&](Vec centre) {
    return [=](Vec p) { return std::abs(sd_stadium(p, centre, axis, half, r)) - w / 2; };
  };
  const Paint metal({10, 10}, rgb(0xFFFFFF), {34, 34}, rgb(0xCBD7E4));
  const Paint edge(rgb(0x5E7795, 0.9));
  const auto draw_link = [&](Canvas& layer, Vec centre) {
    layer.fill({0, 0, 44, 44}, link(centre), metal);
    layer.fill(
        {0, 0, 44, 44},
        [&](Vec p) {
          return std::abs(std::abs(sd_stadium(p, centre, axis, half, r)) - w / 2 + px / 2) - px / 2;
        },
        edge);
  };
  // Each link gets a gap where the other passes in front of it: B in front at the
  // upper-left crossing (x + y < 44), A at the lower-right one. The halves meet on the links'
  // common axis, which crosses neither link near the other.
  const auto upper = [](Vec p) { return p.x + p.y - 44; };
  const auto gap = [&](Vec centre) {
    return [=](Vec p) { return std::abs(sd_stadium(p, centre, axis, half, r)) - w / 2 - 1.2; };
  };
  Canvas link_b = layer_like(c);
  draw_link(link_b, b);
  link_b.erase({0, 0, 44, 44}, [&](Vec p) { return std::max(gap(a)(p), -upper(p)); });
  draw_link(c, a);
  c.erase({0, 0, 44, 44}, [&](Vec p) { return std::max(gap(b)(p), upper(p)); });
  // B lies under A: A's gap shows B through it.
  Canvas both = layer_like(c);
  both.draw(link_b);
  both.draw(c);
  c = both;
}

}  // namespace

Image main_background(int width, int height, double scale) {
  Canvas c(width, height, scale);
  const double px = c.pixel();
  const double w = c.design_width();
  const double h = c.design_height();
  constexpr double kBandBottom = 87;
  constexpr double kStatusTop = 372;
  const Box page = c.snap({8, 107, 491, 371});
  const Box band = c.snap({0, 0, w, kBandBottom});
  const Box status = c.snap({0, kStatusTop, w, h});

  // The body between the bands: a cool light grey, a little darker towards the bottom. The
  // page covers its middle.
  c.rect_around({0, band.y1, w, status.y0}, 0,
                vertical({0, kBandBottom, 0, h}, rgb(0xE9EEF4), rgb(0xDEE5ED)), 0, page);

  // The top band: deep blue into teal, lit from the top, with a few large faint circles on
  // the right, where only two links sit.
  c.rect(band, 0,
         Paint({0, 0}, {w, kBandBottom},
               {{0, rgb(kDeepBlue)}, {0.5, rgb(0x1C5CA8)}, {1, rgb(0x0C6E80)}}));
  const auto in_band = [&](Vec centre, double r, double ring, Colour colour) {
    const Box bounds = intersect({centre.x - r, centre.y - r, centre.x + r, centre.y + r}, band);
    c.fill(
        bounds,
        [&](Vec p) {
          const double d = sd_circle(p, centre, r);
          return std::max(ring > 0 ? std::abs(d) - ring / 2 : d, sd_box(p, band, 0));
        },
        colour);
  };
  in_band({w - 40, -30}, 120, 0, rgb(0xFFFFFF, 0.05));
  in_band({w - 10, 95}, 70, 0, rgb(0xFFFFFF, 0.045));
  in_band({w - 230, 170}, 160, 1.2, rgb(0xFFFFFF, 0.09));
  in_band({60, 160}, 110, 0, rgb(0x0A2E66, 0.16));
  c.rect(band, 0, vertical(band, rgb(0xFFFFFF, 0.06), rgb(0x000000, 0.12)));
  // The title strip and the tool bar under it, parted by a faint line.
  c.rect(c.snap({0, 0, w, 22}), 0, rgb(0x0A2350, 0.16));
  c.rect(c.snap({0, 22, w, 23}), 0, rgb(0xFFFFFF, 0.10));
  // The version mark sits on a small pill.
  const Box pill = c.snap({152, 5, 192, 18});
  c.rect(pill, 6.5, rgb(0xFFFFFF, 0.16));
  c.rect_border(pill, 6.5, px, rgb(0xFFFFFF, 0.30));
  // The band's lower edge.
  c.rect(c.snap({0, kBandBottom - 1, w, kBandBottom}), 0, rgb(0x0B2F5E, 0.55));

  // The page area: a soft shadow, a 1-pixel frame and the page colour.
  c.rect_around(page.shift(0, 1.5), 3, rgb(0x1C3350, 0.14), 7, page);
  c.rect_border(page.grow(px), 2, px, rgb(0xBFCBD9));
  c.rect(page, 0, rgb(kPageColour));

  // The navigation strip: a light tab head whose lower edge opens into the page.
  const Box nav = c.snap({22, 88, 478, 108});
  const Box nav_shape{nav.x0, nav.y0, nav.x1, nav.y1 + 6};
  const auto above_page = [&](Vec p) { return p.y - nav.y1; };
  c.fill(
      nav, [&](Vec p) { return std::max(sd_box(p, nav_shape, 4), above_page(p)); },
      vertical(nav, rgb(0xFFFFFF), rgb(kPageColour)));
  const Box outline = nav_shape.grow(px / 2);
  c.fill(
      nav.grow(px),
      [&](Vec p) {
        return std::max(std::abs(sd_box(p, outline, 4.5)) - px / 2, above_page(p) + 2);
      },
      vertical(nav, rgb(0xB7C4D4), rgb(0xC9D4E0)));

  // The status band at the bottom, with a light top edge.
  c.rect(status, 0, vertical(status, rgb(0xEEF2F7), rgb(0xE0E6EE)));
  c.rect({0, status.y0, w, status.y0 + px}, 0, rgb(0xFFFFFF, 0.8));

  // The window's frame: a dark 1-pixel edge, with a faint light line inside it on the band.
  c.rect_border({0, 0, w, h}, 0, px, rgb(0x163A66));
  c.rect_border(band.grow(-px), 0, px, rgb(0xFFFFFF, 0.10));
  return c.image();
}

Image tool_picture(ToolPicture which, int width, int height, int caption_height, bool pressed) {
  const int area = std::max(1, height - std::max(0, caption_height));
  const double s = std::max(0.01, std::min(width / 62.0, area / 44.0));
  const Vec origin{std::round((width - 44 * s) / 2), std::round((area - 44 * s) / 2)};
  Canvas c(width, height, s, origin);
  const double px = c.pixel();

  // The button plate: faint glass when up, a darker hollow when pressed.
  const Box plate = c.snap({1, 1, 43, 43});
  if (pressed) {
    c.rect(plate, 8, vertical(plate, rgb(0x051C3D, 0.30), rgb(0x051C3D, 0.16)));
    c.rect_border(plate, 8, px, rgb(0xFFFFFF, 0.16));
  } else {
    c.rect(plate, 8, vertical(plate, rgb(0xFFFFFF, 0.16), rgb(0xFFFFFF, 0.05)));
    c.rect_border(plate, 8, px, vertical(plate, rgb(0xFFFFFF, 0.34), rgb(0xFFFFFF, 0.10)));
  }

  Canvas glyph = layer_like(c);
  switch (which) {
    case ToolPicture::kOpen: glyph_open(glyph); break;
    case ToolPicture::kDiskSearch: glyph_disk_search(glyph); break;
    case ToolPicture::kReport: glyph_report(glyph); break;
    case ToolPicture::kTools: glyph_tools(glyph); break;
  }
  const int shift = pressed ? std::max(1, static_cast<int>(std::lround(s))) : 0;
  const int drop = std::max(1, static_cast<int>(std::lround(s)));
  c.shadow(glyph, shift, shift + drop, 2.2, rgb(0x031A3A, 0.45));
  c.draw(glyph, shift, shift, 1, pressed ? 0.88 : 1);
  // The caption's rows stay clear even when a shadow reaches down into them.
  c.erase_rows(area, height);
  return c.image();
}

Image search_button_picture(int width, int height, bool pressed) {
  const double s = std::max(0.01, std::min(width / 60.0, height / 24.0));
  Canvas c(width, height, s);
  const double d = light_button_face(c, 4, pressed);
  const Vec lens{12.5 + d, 10.5 + d};
  c.circle(lens, 4.6, rgb(0xD9F1FB, 0.9));
  c.ring(lens, 4.6, 1.9, rgb(kBlue));
  c.line(lens + Vec{3.6, 3.6}, lens + Vec{7.4, 7.4}, 2.6, rgb(kInk));
  return c.image();
}

}  // namespace art
