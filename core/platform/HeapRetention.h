#pragma once

// The programs rebuild their lists all day: the prescription list is read
// again at every change of the monitor table, a month of it is some ten
// megabytes of rows. Left to itself the C library hands the memory of each
// freed result back to the system and takes it again, page by page, for the
// next one, which costs more than reading the rows. Called once at the start
// of a program, this keeps freed memory in the process (up to 64 MiB) and
// serves blocks up to 32 MiB from it.
void RetainFreedHeap();
