#pragma once

#include "analysis/designs/design.h"

namespace varnelle::analysis {

// The psychometric functions of the forced-choice designs, computed afresh
// at each d′ ≥ 0: closed forms where the source gives one, otherwise Boost's
// adaptive Gauss–Kronrod quadrature to a relative tolerance near the
// precision of a double. Each function gives 1 − Pc(d′), the proportion
// incorrect, so that it keeps its digits where Pc is close to 1; and the
// slope dPc/dd′ for the standard error of d′. Alternatives count only for
// m-AFC (m ≥ 2). Not for same–different, which has two rates.
//
//   m-AFC      Pc = ∫ φ(x − d′) Φ(x)^(m−1) dx; Φ(d′/√2) for m = 2
//              (Green and Swets 1966; Macmillan and Creelman 2005)
//   triangle   Pc = 2 ∫₀^∞ [Φ(−x√3 + d′√(2/3)) + Φ(−x√3 − d′√(2/3))] φ(x) dx
//              (Frijters 1979; Ennis 1993)
//   duo-trio   Pc = 1 − Φ(d′/√2) − Φ(d′/√6) + 2 Φ(d′/√2) Φ(d′/√6) (Ennis 1993)
//   tetrad     Pc = 1 − 2 ∫ φ(z) [2 Φ(z) Φ(z − d′) − Φ(z − d′)²] dz
//              (Ennis, Ennis, Yip and O'Mahony 1998)
//   ABX        Pc = Φ(d′/√2) Φ(d′/2) + Φ(−d′/√2) Φ(−d′/2), independent
//              observations (Macmillan and Creelman 2005)
double exactIncorrect(Design design, int alternatives, double dPrime);
double exactSlope(Design design, int alternatives, double dPrime);

// Each design's 1 − Pc(d′) and dPc/dd′, as its catalogue entry names them;
// alternatives count only for m-AFC.
double twoAfcIncorrect(int alternatives, double dPrime);
double twoAfcSlope(int alternatives, double dPrime);
double multipleAfcIncorrect(int alternatives, double dPrime);
double multipleAfcSlope(int alternatives, double dPrime);
double triangleIncorrect(int alternatives, double dPrime);
double triangleSlope(int alternatives, double dPrime);
double duoTrioIncorrect(int alternatives, double dPrime);
double duoTrioSlope(int alternatives, double dPrime);
double tetradIncorrect(int alternatives, double dPrime);
double tetradSlope(int alternatives, double dPrime);
double abxIncorrect(int alternatives, double dPrime);
double abxSlope(int alternatives, double dPrime);

// Φ(upper) − Φ(lower) for lower ≤ upper, without the cancellation of two
// nearly equal tails.
double normalBetween(double lower, double upper);

} // namespace varnelle::analysis
