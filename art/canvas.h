// The drawing behind the program's pictures: a small anti-aliased rasteriser of its own,
// shared by the files that draw each family of pictures; for art/ alone.
//
// Every shape is a signed distance function in design units (negative inside). A pixel's
// coverage is how far its centre lies inside the edge, measured in device pixels and clamped
// to 0..1, which gives smooth edges at any scale without supersampling. Colours stay
// premultiplied, in floating point, while a picture is drawn, and are rounded once at the end.
// Pictures made of parts (a glyph with a drop shadow, links cut where they cross) are drawn on
// layers and composited.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "art/image.h"

namespace art {

constexpr double kPi = std::numbers::pi;

struct Vec {
  double x = 0;
  double y = 0;
};
constexpr Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
constexpr double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec a) { return std::sqrt(dot(a, a)); }
// The point at `angle` (radians, clockwise from +x since y grows downwards) on a circle.
inline Vec polar(Vec centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}
constexpr double degrees(double d) { return d * kPi / 180.0; }

struct Box {
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
  constexpr Box grow(double d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
  constexpr Box shift(double dx, double dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
};

// A colour with premultiplied channels, 0..1.
struct Colour {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
};

// 0xRRGGBB at the given opacity.
constexpr Colour rgb(unsigned hex, double alpha = 1.0) {
  const auto channel = [&](int shift) {
    return static_cast<float>(((hex >> shift) & 0xFF) / 255.0 * alpha);
  };
  return {channel(16), channel(8), channel(0), static_cast<float>(alpha)};
}

inline Colour mix(Colour a, Colour b, double t) {
  const auto f = static_cast<float>(t);
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
          a.a + (b.a - a.a) * f};
}

inline Colour faded(Colour c, double k) {
  const auto f = static_cast<float>(k);
  return {c.r * f, c.g * f, c.b * f, c.a * f};
}

// What a shape is filled with: one colour, or a linear gradient of up to four stops.
class Paint {
 public:
  struct Stop {
    double at;
    Colour colour;
  };

  Paint(Colour c) : count_(1) { stops_[0] = {0, c}; }  // a colour is a paint, implicitly
  Paint(Vec from, Vec to, std::initializer_list<Stop> stops) : from_(from) {
    const Vec d = to - from;
    const double len2 = std::max(dot(d, d), 1e-9);
    step_ = d * (1.0 / len2);
    for (const Stop& s : stops) {
      if (count_ < stops_.size()) stops_[count_++] = s;
    }
  }
  // A gradient from `a` at `from` to `b` at `to`.
  Paint(Vec from, Colour a, Vec to, Colour b) : Paint(from, to, {{0, a}, {1, b}}) {}

  Colour operator()(Vec p) const {
    if (count_ == 1) return stops_[0].colour;
    const double t = dot(p - from_, step_);
    if (t <= stops_[0].at) return stops_[0].colour;
    for (std::size_t i = 1; i < count_; ++i) {
      if (t < stops_[i].at) {
        const double span = stops_[i].at - stops_[i - 1].at;
        return mix(stops_[i - 1].colour, stops_[i].colour, (t - stops_[i - 1].at) / span);
      }
    }
    return stops_[count_ - 1].colour;
  }

 private:
  std::array<Stop, 4> stops_{};
  std::size_t count_ = 0;
  Vec from_;
  Vec step_;
};

// A vertical gradient over a box, `top` to `bottom`.
inline Paint vertical(const Box& b, Colour top, Colour bottom) {
  return Paint({0, b.y0}, top, {0, b.y1}, bottom);
}

// ---- Signed distances, in design units ----

inline double sd_box(Vec p, const Box& b, double radius) {
  const double hx = (b.x1 - b.x0) / 2;
  const double hy = (b.y1 - b.y0) / 2;
  const double r = std::clamp(radius, 0.0, std::max(0.0, std::min(hx, hy)));
  const double qx = std::abs(p.x - (b.x0 + b.x1) / 2) - hx + r;
  const double qy = std::abs(p.y - (b.y0 + b.y1) / 2) - hy + r;
  const double ox = std::max(qx, 0.0);
  const double oy = std::max(qy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

inline double sd_circle(Vec p, Vec c, double r) { return length(p - c) - r; }

// Distance to the segment a-b (a line of width w is this minus w / 2).
inline double d_segment(Vec p, Vec a, Vec b) {
  const Vec pa = p - a;
  const Vec ba = b - a;
  const double len2 = dot(ba, ba);
  const double h = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.0, 1.0) : 0.0;
  return length(pa - ba * h);
}

// Distance to the arc of the circle (c, r) from angle `from` sweeping `sweep` radians
// (clockwise when positive).
inline double d_arc(Vec p, Vec c, double r, double from, double sweep) {
  if (sweep < 0) {
    from += sweep;
    sweep = -sweep;
  }
  if (sweep >= 2 * kPi) return std::abs(length(p - c) - r);
  const Vec q = p - c;
  double rel = std::atan2(q.y, q.x) - from;
  rel = std::fmod(rel, 2 * kPi);
  if (rel < 0) rel += 2 * kPi;
  if (rel <= sweep) return std::abs(length(q) - r);
  return std::min(length(p - polar(c, r, from)), length(p - polar(c, r, from + sweep)));
}

// Signed distance to a simple polygon (even-odd inside test).
inline double sd_polygon(Vec p, std::span<const Vec> v) {
  double d = dot(p - v[0], p - v[0]);
  double sign = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec e = v[j] - v[i];
    const Vec w = p - v[i];
    const Vec b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    d = std::min(d, dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

// A capsule ring ("stadium") along direction `axis` (unit): half-length of its straight part
// `half`, radius `r`; signed distance to the filled stadium.
inline double sd_stadium(Vec p, Vec centre, Vec axis, double half, double r) {
  const Vec q = p - centre;
  const double u = std::abs(dot(q, axis)) - half;
  const double v = q.x * -axis.y + q.y * axis.x;
  return length({std::max(u, 0.0), v}) - r;
}

inline Box intersect(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

inline Box bounds_of(std::span<const Vec> points) {
  Box b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Vec& p : points) {
    b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
  }
  return b;
}

// ---- The canvas ----

class Canvas {
 public:
  // `origin` is where design point (0, 0) falls, in device pixels.
  Canvas(int width, int height, double scale, Vec origin = {})
      : width_(std::max(width, 0)),
        height_(std::max(height, 0)),
        scale_(scale > 0 ? scale : 1.0),
        origin_(origin),
        px_(static_cast<std::size_t>(width_) * height_ * 4, 0.0f) {}

  int width() const { return width_; }
  int height() const { return height_; }
  double scale() const { return scale_; }
  Vec origin() const { return origin_; }
  // One device pixel, in design units.
  double pixel() const { return 1.0 / scale_; }
  // The canvas size in design units.
  double design_width() const { return (width_ - origin_.x) / scale_; }
  double design_height() const { return (height_ - origin_.y) / scale_; }

  // A box whose edges are moved to the nearest device pixel edges, for crisp borders.
  Box snap(const Box& b) const {
    const auto s = [&](double v, double o) { return (std::round(v * scale_ + o) - o) / scale_; };
    return {s(b.x0, origin_.x), s(b.y0, origin_.y), s(b.x1, origin_.x), s(b.y1, origin_.y)};
  }

  // Paints the shape with `paint`, a callable giving the colour at a design point.
  // `softness`, in design units, widens the edge into a smooth ramp (soft shadows, glows).
  template <class Shape, class PaintFn>
  void fill_with(const Box& bounds, const Shape& shape, const PaintFn& paint, double softness = 0) {
    cover_each(bounds, shape, softness,
               [&](float* out, Vec p, float cover) { over(out, paint(p), cover); });
  }
  template <class Shape>
  void fill(const Box& bounds, const Shape& shape, const Paint& paint, double softness = 0) {
    fill_with(bounds, shape, paint, softness);
  }

  // Clears what lies under the shape (cuts gaps where one part passes in front of another).
  template <class Shape>
  void erase(const Box& bounds, const Shape& shape) {
    cover_each(bounds, shape, 0, [](float* out, Vec, float cover) {
      for (int k = 0; k < 4; ++k) out[k] *= 1 - cover;
    });
  }

  // Clears whole rows of pixels, from `from` up to `to`.
  void erase_rows(int from, int to) {
    from = std::clamp(from, 0, height_);
    to = std::clamp(to, from, height_);
    std::fill(px_.begin() + static_cast<std::ptrdiff_t>(from) * width_ * 4,
              px_.begin() + static_cast<std::ptrdiff_t>(to) * width_ * 4, 0.0f);
  }

  // A filled rounded rectangle. Its inside, away from the rounded corners and the soft edge,
  // is painted without measuring distances: most of the area of a large face.
  void rect(const Box& b, double radius, const Paint& paint, double softness = 0) {
    const Box inner = b.grow(-std::max(radius, softness / 2));
    cover_each(
        b.grow(softness), [&](Vec p) { return sd_box(p, b, radius); }, softness,
        [&](float* out, Vec p, float cover) { over(out, paint(p), cover); }, inner);
    for_inside(inner, [&](float* out, Vec p) { over(out, paint(p), 1.0f); });
  }
  // A border of width `w` just inside the box.
  void rect_border(const Box& b, double radius, double w, const Paint& paint) {
    const Box mid = b.grow(-w / 2);
    const double r = std::max(0.0, radius - w / 2);
    cover_each(
        b, [&](Vec p) { return std::abs(sd_box(p, mid, r)) - w / 2; }, 0,
        [&](float* out, Vec p, float cover) { over(out, paint(p), cover); },
        b.grow(-w - radius - pixel()));
  }
  // Fills the box except the middle part of `hole`, which something opaque covers later.
  void rect_around(const Box& b, double radius, const Paint& paint, double softness,
                   const Box& hole) {
    cover_each(
        b.grow(softness), [&](Vec p) { return sd_box(p, b, radius); }, softness,
        [&](float* out, Vec p, float cover) { over(out, paint(p), cover); }, hole);
  }
  void circle(Vec c, double r, const Paint& paint, double softness = 0) {
    fill(
        Box{c.x - r, c.y - r, c.x + r, c.y + r}.grow(softness),
        [&](Vec p) { return sd_circle(p, c, r); }, paint, softness);
  }
  // A ring of width `w` centred on radius `r`.
  void ring(Vec c, double r, double w, const Paint& paint) {
    fill(
        Box{c.x - r, c.y - r, c.x + r, c.y + r}.grow(w),
        [&](Vec p) { return std::abs(length(p - c) - r) - w / 2; }, paint);
  }
  // Lines through the points, of width `w`, with round ends and joins.
  void polyline(std::initializer_list<Vec> points, double w, const Paint& paint) {
    const std::vector<Vec> v(points);
    fill(
        bounds_of(v).grow(w),
        [&](Vec p) {
          double d = d_segment(p, v[0], v[0]);
          for (std::size_t i = 1; i < v.size(); ++i) d = std::min(d, d_segment(p, v[i - 1], v[i]));
          return d - w / 2;
        },
        paint);
  }
  void line(Vec a, Vec b, double w, const Paint& paint) { polyline({a, b}, w, paint); }
  // A filled polygon; `round` rounds its corners (and grows it by as much).
  void polygon(std::initializer_list<Vec> points, const Paint& paint, double round = 0) {
    const std::vector<Vec> v(points);
    fill(
        bounds_of(v).grow(round), [&](Vec p) { return sd_polygon(p, v) - round; }, paint);
  }

  // Composites a layer over this one with the layer's pixel (0, 0) at (dx, dy); `shade`
  // darkens its colours (1 = as drawn).
  void draw(const Canvas& layer, int dx = 0, int dy = 0, double opacity = 1, double shade = 1) {
    const auto k = static_cast<float>(opacity);
    const auto dim = static_cast<float>(shade);
    for (int j = std::max(0, dy); j < std::min(height_, layer.height_ + dy); ++j) {
      for (int i = std::max(0, dx); i < std::min(width_, layer.width_ + dx); ++i) {
        const float* s = layer.pixel_at(i - dx, j - dy);
        if (s[3] <= 0) continue;
        over(pixel_at(i, j), Colour{s[0] * dim, s[1] * dim, s[2] * dim, s[3]}, k);
      }
    }
  }

  // Composites the layer's silhouette, blurred by `radius` design units and moved by
  // (dx, dy) device pixels, in `colour`: a drop shadow or a glow.
  void shadow(const Canvas& layer, int dx, int dy, double radius, Colour colour) {
    const int w = layer.width_;
    const int h = layer.height_;
    if (w == 0 || h == 0) return;
    std::vector<float> alpha(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = layer.px_[i * 4 + 3];
    const int r = std::max(1, static_cast<int>(std::lround(radius * scale_ / 2)));
    for (int pass = 0; pass < 2; ++pass) {
      box_blur(alpha, w, h, r, 1, w);
      box_blur(alpha, h, w, r, w, 1);
    }
    for (int j = std::max(0, dy); j < std::min(height_, h + dy); ++j) {
      for (int i = std::max(0, dx); i < std::min(width_, w + dx); ++i) {
        const float a = alpha[static_cast<std::size_t>(j - dy) * w + (i - dx)];
        if (a > 0) over(pixel_at(i, j), colour, a);
      }
    }
  }

  Image image() const {
    Image out(width_, height_);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
      const float* p = &px_[i * 4];
      const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
      };
      const std::uint32_t a = byte(p[3]);
      out.pixels[i] = a << 24 | std::min(a, byte(p[0])) << 16 | std::min(a, byte(p[1])) << 8 |
                      std::min(a, byte(p[2]));
    }
    return out;
  }

 private:
  // Calls `apply` for every pixel whose whole square lies inside `b`.
  template <class Apply>
  void for_inside(const Box& b, const Apply& apply) {
    const int i0 = clamp_to(std::ceil(b.x0 * scale_ + origin_.x), width_);
    const int i1 = clamp_to(std::floor(b.x1 * scale_ + origin_.x), width_);
    const int j0 = clamp_to(std::ceil(b.y0 * scale_ + origin_.y), height_);
    const int j1 = clamp_to(std::floor(b.y1 * scale_ + origin_.y), height_);
    for (int j = j0; j < j1; ++j) {
      const double y = (j + 0.5 - origin_.y) / scale_;
      float* out = pixel_at(std::min(i0, i1), j);
      for (int i = i0; i < i1; ++i, out += 4) apply(out, Vec{(i + 0.5 - origin_.x) / scale_, y});
    }
  }

  // Calls `apply` for every pixel of `bounds` (plus a margin for the edge) that the shape
  // covers, with the pixel's centre in design units and its coverage.
  // Pixels inside `skip` (design units) are left alone: an outline's hollow middle, or what
  // something opaque will cover anyway.
  template <class Shape, class Apply>
  void cover_each(const Box& bounds, const Shape& shape, double softness, const Apply& apply,
                  const Box& skip = {}) {
    const double ramp = std::max(1.0, softness * scale_);
    const double margin = ramp + 1;
    const int i0 = clamp_to(std::floor(bounds.x0 * scale_ + origin_.x - margin), width_);
    const int i1 = clamp_to(std::ceil(bounds.x1 * scale_ + origin_.x + margin), width_);
    const int j0 = clamp_to(std::floor(bounds.y0 * scale_ + origin_.y - margin), height_);
    const int j1 = clamp_to(std::ceil(bounds.y1 * scale_ + origin_.y + margin), height_);
    // The skipped pixels: those whose whole square lies inside `skip`.
    const int si0 = clamp_to(std::ceil(skip.x0 * scale_ + origin_.x), width_);
    const int si1 = std::max(si0, clamp_to(std::floor(skip.x1 * scale_ + origin_.x), width_));
    const int sj0 = clamp_to(std::ceil(skip.y0 * scale_ + origin_.y), height_);
    const int sj1 = clamp_to(std::floor(skip.y1 * scale_ + origin_.y), height_);
    for (int j = j0; j < j1; ++j) {
      const double y = (j + 0.5 - origin_.y) / scale_;
      const bool skipping = j >= sj0 && j < sj1 && si1 > si0;
      float* out = pixel_at(i0, j);
      for (int i = i0; i < i1; ++i, out += 4) {
        if (skipping && i >= si0 && i < si1) {
          out += (si1 - i) * 4;
          i = si1;
          if (i >= i1) break;
        }
        const Vec p{(i + 0.5 - origin_.x) / scale_, y};
        double cover = 0.5 - shape(p) * scale_ / ramp;
        if (cover <= 0) continue;
        if (cover > 1) cover = 1;
        if (softness > 0) cover = cover * cover * (3 - 2 * cover);
        apply(out, p, static_cast<float>(cover));
      }
    }
  }

  static int clamp_to(double v, int limit) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit)));
  }

  // (One past the last pixel is a valid place to start an empty run.)
  float* pixel_at(int i, int j) {
    return px_.data() + (static_cast<std::size_t>(j) * width_ + i) * 4;
  }
  const float* pixel_at(int i, int j) const {
    return px_.data() + (static_cast<std::size_t>(j) * width_ + i) * 4;
  }

  // Source-over with premultiplied colours, the source scaled by `cover`.
  static void over(float* d, Colour c, float cover) {
    const float a = c.a * cover;
    const float keep = 1 - a;
    d[0] = c.r * cover + d[0] * keep;
    d[1] = c.g * cover + d[1] * keep;
    d[2] = c.b * cover + d[2] * keep;
    d[3] = a + d[3] * keep;
  }

  // Averages `count` lines of `n` values (step `along` between values, `across` between
  // lines) over a window of 2r + 1, treating what lies outside as empty.
  static void box_blur(std::vector<float>& v, int n, int count, int r, int along, int across) {
    std::vector<float> line(static_cast<std::size_t>(n));
    const float k = 1.0f / static_cast<float>(2 * r + 1);
    for (int l = 0; l < count; ++l) {
      float* base = &v[static_cast<std::size_t>(l) * across];
      for (int i = 0; i < n; ++i) line[i] = base[static_cast<std::size_t>(i) * along];
      float sum = 0;
      for (int i = 0; i < std::min(r, n); ++i) sum += line[i];
      for (int i = 0; i < n; ++i) {
        if (i + r < n) sum += line[i + r];
        if (i - r - 1 >= 0) sum -= line[i - r - 1];
        base[static_cast<std::size_t>(i) * along] = std::max(0.0f, sum * k);
      }
    }
  }

  int width_;
  int height_;
  double scale_;
  Vec origin_;
  std::vector<float> px_;
};

// A layer covering part of a canvas (the pixels under `b`), with the canvas's design
// coordinates, and where it goes on the canvas.
struct Part {
  Canvas layer;
  int x;
  int y;
};
inline Part part_of(const Canvas& c, const Box& b) {
  const double s = c.scale();
  const Vec o = c.origin();
  const int x0 = static_cast<int>(std::floor(b.x0 * s + o.x));
  const int y0 = static_cast<int>(std::floor(b.y0 * s + o.y));
  const int x1 = static_cast<int>(std::ceil(b.x1 * s + o.x));
  const int y1 = static_cast<int>(std::ceil(b.y1 * s + o.y));
  return {Canvas(x1 - x0, y1 - y0, s, {o.x - x0, o.y - y0}), x0, y0};
}

// A same-sized, empty layer for drawing parts of a picture on their own.
inline Canvas layer_like(const Canvas& c) {
  return Canvas(c.width(), c.height(), c.scale(), c.origin());
}

// ---- The palette ----

constexpr unsigned kDeepBlue = 0x17468C;
constexpr unsigned kBlue = 0x1F64B4;
constexpr unsigned kTeal = 0x118C9A;
constexpr unsigned kBrightTeal = 0x19B3AE;
constexpr unsigned kAmber = 0xF2B230;
constexpr unsigned kInk = 0x23344A;
constexpr unsigned kLine = 0x9DB0C6;

}  // namespace art
