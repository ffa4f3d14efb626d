#pragma once

// The main bar's period boxes for the panel tests; shared with the payment
// tests from the support folder.
#include "support/PeriodBar.h"
