// Lets test failures show the dynamics values and texts.
#ifndef TESTS_DYNAMICS_DYNAMICS_PRINT_H
#define TESTS_DYNAMICS_DYNAMICS_PRINT_H

#include <ostream>

#include "equalizers/dynamics_curve.h"
#include "equalizers/dynamics_labels.h"

namespace dynamics {

// Google Test finds PrintTo overloads in the type's own namespace by argument-dependent lookup, so
// a failing EXPECT_EQ on Values shows the six labelled fields rather than raw bytes.
inline void PrintTo(const Values& v, std::ostream* out)
{
    *out << "{LT " << v.LimitThreshold << ", CT " << v.CompThreshold << ", CR " << v.CompRatio << ", ER "
         << v.ExpRatio << ", attack " << v.AttackTime << ", release " << v.ReleaseTime << "}";
}

// Each box text goes through toStdString so it prints as readable text, in the same order as the
// Values fields.
inline void PrintTo(const BoxTexts& t, std::ostream* out)
{
    *out << "{" << t.LimitThreshText.toStdString() << ", " << t.CompThreshText.toStdString() << ", "
         << t.CompRatioText.toStdString() << ", " << t.ExpRatioText.toStdString() << ", "
         << t.AttackText.toStdString() << ", " << t.ReleaseText.toStdString() << "}";
}

// The four corner points in picture units, so a curve mismatch names the point that differs.
inline void PrintTo(const TransferCurve& c, std::ostream* out)
{
    *out << "A(" << c.A.x << "," << c.A.y << ") B(" << c.B.x << "," << c.B.y << ") C(" << c.C.x << "," << c.C.y
         << ") D(" << c.D.x << "," << c.D.y << ")";
}

// The spin enum is printed as its integer value next to the value it would be set to.
inline void PrintTo(const SpinSetting& s, std::ostream* out)
{
    *out << "spin " << static_cast<int>(s.spin) << " = " << s.value;
}

} // namespace dynamics

#endif
