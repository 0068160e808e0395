// The picture on the about page, with its lettering.
#include "art/artwork.h"

#include "art/canvas.h"
#include "art/motifs.h"

namespace art {

namespace {

// ---- Lettering: a small monoline alphabet for the about banner ----

// A stroke of a letter in em units (cap height 1, baseline at y = 1): a segment a-b, or an
// arc about `a` of radius r from angle `from` sweeping `sweep` degrees.
struct Stroke {
  Vec a;
  Vec b;
  double r = 0;
  double from = 0;
  double sweep = 0;
};
constexpr Stroke seg(Vec a, Vec b) { return {a, b}; }
constexpr Stroke arc(Vec c, double r, double from, double sweep) { return {c, c, r, from, sweep}; }

// The strokes of one letter and how far the pen moves after it. Letters are geometric:
// bowls are circles of radius 0.34 sitting on the baseline.
double letter(char ch, std::vector<Stroke>& out) {
  constexpr Vec kBowl{0.34, 0.66};
  constexpr double kR = 0.34;
  const auto add = [&](std::initializer_list<Stroke> strokes) {
    out.insert(out.end(), strokes.begin(), strokes.end());
  };
  switch (ch) {
    case 'M':
      add({seg({0, 1}, {0, 0}), seg({0, 0}, {0.42, 0.64}), seg({0.42, 0.64}, {0.84, 0}),
           seg({0.84, 0}, {0.84, 1})});
      return 0.84;
    case 'o': add({arc(kBowl, kR, 0, 360)}); return 0.68;
    case 'r': add({seg({0, 0.32}, {0, 1}), arc(kBowl, kR, 180, 90)}); return 0.36;
    case 'v': add({seg({0, 0.32}, {0.31, 1}), seg({0.31, 1}, {0.62, 0.32})}); return 0.62;
    case 'a': add({arc(kBowl, kR, 0, 360), seg({0.68, 0.32}, {0.68, 1})}); return 0.68;
    case 'l': add({seg({0, 0}, {0, 1})}); return 0;
    case 'e': add({seg({0, 0.66}, {0.68, 0.66}), arc(kBowl, kR, 0, -318)}); return 0.68;
    case 'B':
      add({seg({0, 0}, {0, 1}), seg({0, 0}, {0.3, 0}), arc({0.3, 0.24}, 0.24, -90, 180),
           seg({0.3, 0.48}, {0, 0.48}), seg({0, 0.48}, {0.35, 0.48}),
           arc({0.35, 0.74}, 0.26, -90, 180), seg({0.35, 1}, {0, 1})});
      return 0.62;
    case 'T': add({seg({0, 0}, {0.72, 0}), seg({0.36, 0}, {0.36, 1})}); return 0.72;
    case 'V': add({seg({0, 0}, {0.36, 1}), seg({0.36, 1}, {0.72, 0})}); return 0.72;
    case '2':
      add({arc({0.3, 0.29}, 0.29, 195, 195), seg({0.551, 0.435}, {0, 1}), seg({0, 1}, {0.62, 1})});
      return 0.62;
    case '0':
      add({arc({0.31, 0.31}, 0.31, 180, 180), arc({0.31, 0.69}, 0.31, 0, 180),
           seg({0, 0.31}, {0, 0.69}), seg({0.62, 0.31}, {0.62, 0.69})});
      return 0.62;
    case '.': add({seg({0, 1}, {0, 1})}); return 0;
    default: return 0.1;  // a space
  }
}

// The strokes of `text` placed with its cap top-left at `at`, letters `em` high; returns the
// width it takes.
double lay_out(std::string_view text, Vec at, double em, double spacing, std::vector<Stroke>& out) {
  double x = 0;
  std::vector<Stroke> strokes;
  for (const char ch : text) {
    strokes.clear();
    const double advance = letter(ch, strokes);
    for (Stroke s : strokes) {
      s.a = Vec{at.x + (x + s.a.x) * em, at.y + s.a.y * em};
      s.b = Vec{at.x + (x + s.b.x) * em, at.y + s.b.y * em};
      s.r *= em;
      out.push_back(s);
    }
    x += advance + spacing;
  }
  return (x - spacing) * em;
}

// Draws `text` in strokes of width `w`.
void lettering(Canvas& c, std::string_view text, Vec at, double em, double w, double spacing,
               const Paint& paint) {
  std::vector<Stroke> strokes;
  const double width = lay_out(text, at, em, spacing, strokes);
  c.fill(
      Box{at.x, at.y, at.x + width, at.y + em}.grow(w),
      [&](Vec p) {
        double d = 1e9;
        for (const Stroke& s : strokes) {
          d = std::min(d, s.r > 0 ? d_arc(p, s.a, s.r, degrees(s.from), degrees(s.sweep))
                                  : d_segment(p, s.a, s.b));
        }
        return d - w / 2;
      },
      paint);
}

}  // namespace

Image about_picture(int width, int height) {
  const double s = std::max(0.01, std::min(width / 310.0, height / 139.0));
  Canvas c(width, height, s);
  const double w = c.design_width();
  const double h = c.design_height();
  const Box all{0, 0, w, h};

  // Ground: the accent gradient, with light falling from the upper left and a teal glow in
  // the lower right, crossed by two thin arcs.
  c.rect(all, 0,
         Paint({0, 0}, {w, h}, {{0, rgb(0x143E80)}, {0.55, rgb(kBlue)}, {1, rgb(0x0E8E98)}}));
  c.circle({40, -60}, 150, rgb(0xFFFFFF, 0.07));
  c.circle({w + 10, h + 40}, 110, rgb(0x2FD1C0, 0.18), 30);
  for (const auto& [radius, alpha] : {std::pair{130.0, 0.14}, std::pair{104.0, 0.09}}) {
    const double r = radius;  // a plain variable, which every compiler lets a lambda capture
    const Vec centre{w - 50, h + 50};
    c.fill(
        intersect(Box{centre.x - r, centre.y - r, centre.x + r, centre.y + r}, all),
        [&](Vec p) { return std::abs(sd_circle(p, centre, r)) - 0.5; }, rgb(0xFFFFFF, alpha));
  }

  // The swarm on the right: peers joined to one seed, light lines and glowing dots.
  const Vec seed{272, 60};
  const Vec peers[] = {{244, 22}, {300, 16}, {304, 86}, {274, 118}, {238, 102}};
  for (std::size_t i = 0; i < std::size(peers); ++i) {
    c.line(seed, peers[i], 1.1, rgb(0xFFFFFF, 0.32));
    c.line(peers[i], peers[(i + 1) % std::size(peers)], 0.8, rgb(0xFFFFFF, 0.14));
  }
  c.line(peers[4], {206, 128}, 0.8, rgb(0xFFFFFF, 0.14));
  c.circle({206, 128}, 2.2, rgb(0xFFFFFF, 0.5));
  for (const Vec& p : peers) {
    c.circle(p, 7, rgb(0x7FF0E0, 0.25), 8);
    c.circle(p, 4, rgb(0xFFFFFF, 0.95));
    c.circle(p, 2, rgb(kBrightTeal));
  }
  c.circle(seed, 19, rgb(0x7FF0E0, 0.30), 16);
  c.circle(seed, 11.5, Paint({0, seed.y - 12}, rgb(0xFFFFFF), {0, seed.y + 12}, rgb(0xD8F4F4)));
  down_arrow(c, seed.x, seed.y - 5.5, seed.y + 5, 2.4, rgb(kTeal));

  // The emblem, lifted by a soft shadow, and the name.
  const Box mark_box{10, 28, 86, 104};
  Part mark = part_of(c, mark_box);
  emblem(mark.layer, {22, 36}, 50, true);
  c.shadow(mark.layer, mark.x, mark.y + static_cast<int>(std::lround(2 * s)), 6,
           rgb(0x04183A, 0.45));
  c.draw(mark.layer, mark.x, mark.y);
  lettering(c, "MorvaleBT", {88, 44}, 21, 2.9, 0.2, rgb(0xFFFFFF));
  lettering(c, "V 2.0", {89, 76}, 10, 1.7, 0.3, rgb(0xBFEFF0));
  c.line({89, 96}, {134, 96}, 2, Paint({89, 0}, rgb(kBrightTeal), {134, 0}, rgb(kBrightTeal, 0)));

  // A light edge at the top and a darker one at the bottom give the banner some depth.
  c.rect({0, 0, w, c.pixel()}, 0, rgb(0xFFFFFF, 0.25));
  c.rect({0, h - c.pixel(), w, h}, 0, rgb(0x000000, 0.18));
  return c.image();
}

}  // namespace art
