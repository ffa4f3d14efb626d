#pragma once

#include "support/PrescriptionRows.h"

// The drugs and drug lines of the label print's tests: a prescription of
// internal tablets (two of the same use, times, days and usage), a syrup, a
// tablet without an ingredient code and two external drugs, with days 14,
// 7, 5 (twice), 4, 3 and 2, so that each dosage group has days of its own.
namespace LabelRows {

// The drugs, their guidance efficacy texts (the external D4 has three, one
// of them empty) and the label row of D1.
void drugs(PrescriptionRows rows);
// The seven lines of the prescription, lines 1 to 7.
void lines(PrescriptionRows rows, const QString &serial);
// One drug line.
void line(PrescriptionRows rows, const QString &serial, int number, const QString &drug, double quan,
          double times, double days, const QString &usage, const QString &inOut);

} // namespace LabelRows
