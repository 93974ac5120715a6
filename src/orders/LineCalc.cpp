/*
 * Computes one opening's cutting list on the shared line record in two stages. calcOpening stores
 * the opening and, for a monoblock, its inner, box, U and slat sizes. calcParts then adds the
 * series row's amounts to give the ten cut sizes. checkDivisors is meant to sit between the two,
 * since calcParts divides by the series' sash count. Tagged lets record slots hold nothing, a
 * short integer, a double or a text, and reads each as a number.
 */
#include "orders/LineCalc.h"

#include "store/Value.h"

namespace tarvex::orders {

using store::parseDecimal;

// An empty slot reads as 0. A text goes through parseDecimal, so only a text that is no number
// gives nullopt.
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
    case 2: return store::formatDouble(std::get<double>(v_));
    case 3: return std::get<std::string>(v_);
    default: return {};
  }
}

LineCalc& lineCalc() {
  // A function-local static, so every caller gets the same record, built on first use.
  static LineCalc r;
  return r;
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

  // Example: H 2000 gives UCut 1986 and UVasa 1982.4. With SlatThick 40 the raw slat count is
  // (2000 − 8) / 40 = 49.8, and it is rounded only when the line is stored.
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
    // The record is shared, so clearing these keeps an earlier monoblock line's thicknesses from
    // carrying into this one.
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

  // A monoblock cuts from its inner sizes. Example: Wb 1000, Kanaf_W −50 and N 2 give a sash width
  // of (−50 + 1000) / 2 = 475.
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

  // A door series takes its sash sizes from the door-frame inner size, W − 2D by H − D, and has no
  // glass or screen cuts.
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
