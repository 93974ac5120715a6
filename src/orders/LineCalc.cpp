#include "orders/LineCalc.h"

#include <charconv>
#include <cstdio>

namespace tarvex::orders {

namespace {

// A decimal number as the boxes hold it: optional blanks, an optional sign,
// digits with an optional "." and more digits. No exponent, no thousands.
std::optional<double> parseDecimal(const std::string& text) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return std::nullopt;
  std::size_t e = text.find_last_not_of(' ') + 1;
  std::string_view s(text.data() + b, e - b);
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  bool digits = false, point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace

std::optional<double> Tagged::number() const {
  switch (v_.index()) {
    case 1: return std::get<std::int16_t>(v_);
    case 2: return std::get<double>(v_);
    case 3: return parseDecimal(std::get<std::string>(v_));
    default: return 0.0;
  }
}

std::string Tagged::text() const {
  switch (v_.index()) {
    case 1: return std::to_string(std::get<std::int16_t>(v_));
    case 2: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.15g", std::get<double>(v_));
      return buf;
    }
    case 3: return std::get<std::string>(v_);
    default: return {};
  }
}

LineCalc& lineCalc() {
  static LineCalc r;
  return r;
}

std::optional<double> twoBoxValue(const std::string& whole, const std::string& hundredths) {
  auto w = parseDecimal(whole);
  auto h = parseDecimal(hundredths);
  if (!w || !h) return std::nullopt;
  return *w + *h / 100;
}

void calcOpening(LineCalc& r, double W, double H) {
  r.OpenWidth = W;
  r.OpenHeight = H;

  const std::int16_t zero = 0;
  r.InnerWidth = zero;
  r.InnerHeight = 0;
  r.BoxWidth = zero;
  r.BoxHeight = 0;
  r.UCut = zero;
  r.UVasa = zero;
  r.SlatWidth = zero;
  r.SlatCountRaw = 0;

  if (r.IsMonoblock) {
    r.InnerWidth = W - r.MonoWidthCut.toDouble();
    r.InnerHeight = H - r.MonoHeightCut;
    r.UCut = H - 14;
    r.UVasa = H - 17.6;
    r.SlatWidth = W - r.UAllowance.toDouble();
    r.SlatCountRaw = (H - 8) / r.SlatThick.toDouble();
    r.BoxWidth = W;
    r.BoxHeight = r.MonoHeightCut;
  } else {
    r.UThick = zero;
    r.SlatThick = zero;
  }
}

void calcParts(LineCalc& r, const SeriesAmounts& s, double D, const std::string& kindCaption) {
  const double W = r.OpenWidth.toDouble();
  const double H = r.OpenHeight.toDouble();
  const double N = s.Kanaf_Num;

  r.CutSizes.fill(0);
  r.CutSizes[0] = W;
  r.CutSizes[1] = H;

  const double Wb = r.IsMonoblock ? r.InnerWidth.toDouble() : W;
  const double Hb = r.IsMonoblock ? r.InnerHeight : H;

  r.CutSizes[2] = s.Mashkof_W + Wb;
  r.CutSizes[3] = s.Mashkof_H + Hb;
  r.CutSizes[4] = (s.Kanaf_W + Wb) / N;
  r.CutSizes[5] = s.Kanaf_H + Hb;
  r.CutSizes[6] = (s.Glass_W + Wb) / N;
  r.CutSizes[7] = s.Glass_H + Hb;
  r.CutSizes[8] = (s.Reshet_W + Wb) / N;
  r.CutSizes[9] = s.Reshet_H + Hb;

  if (r.IsDoorSeries) {
    r.DoorInnerWidth = W - 2 * D;
    r.InnerWidth = r.DoorInnerWidth;
    r.InnerHeight = H - D;
    r.UThick = D;
    r.CutSizes[4] = (s.Kanaf_W + r.DoorInnerWidth) / N;
    r.CutSizes[5] = s.Kanaf_H + (H - D);
    for (int i = 6; i <= 9; ++i) r.CutSizes[i] = 0;
  }

  r.KindText = kindCaption;
}

CalcRefusal checkDivisors(const LineCalc& r, const SeriesAmounts& s) {
  if (s.Kanaf_Num == 0) return CalcRefusal::NoSashes;
  if (r.IsMonoblock && r.SlatThick.toDouble() == 0) return CalcRefusal::NoSlatThickness;
  return CalcRefusal::None;
}

}  // namespace tarvex::orders
