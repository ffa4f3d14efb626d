#include "core/platform/HeapRetention.h"

#include <malloc.h>

void RetainFreedHeap()
{
    // Fixed values also stop the library's own adjustment of both.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}
