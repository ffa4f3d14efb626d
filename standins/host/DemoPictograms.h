#pragma once

#include <QByteArray>

// Medication pictograms for the demo drug master: small JPEG pictures of
// plain shapes (a plate with a tablet, a moon, a snowflake, ...), drawn
// without fonts so that they come out the same wherever they are made.
namespace DemoPictograms {

// Number of different pictures.
int count();

// The JPEG bytes of picture shape (0 .. count()-1); empty when out of range
// or when JPEG cannot be written.
QByteArray jpeg(int shape);

} // namespace DemoPictograms
