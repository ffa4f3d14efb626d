#pragma once

#include <QString>

// The sex a resident number gives: "남" when its 7th character is an odd
// digit, "여" when an even one. A number whose 7th character is missing or
// no digit counts as having the digit given (the labels read 0, the
// guidance texts 1).
QString residentSex(const QString &residentNo, int digitWhenNone);
