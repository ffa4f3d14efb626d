#pragma once

#include <QLoggingCategory>

// Data access logs: connections opened and failed, statements that failed.
// Every text that can name a connection string goes through
// ConnectionString::maskSecrets before it reaches a log line.
Q_DECLARE_LOGGING_CATEGORY(lcDb)
