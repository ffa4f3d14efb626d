#include "core/db/DbLog.h"

// Debug lines (statement texts) are off unless QT_LOGGING_RULES asks for them.
Q_LOGGING_CATEGORY(lcDb, "tolvane.db", QtInfoMsg)
