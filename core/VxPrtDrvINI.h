#pragma once

#include "core/host/HostIniRecord.h"

// The printer settings of the host INI: the six printer names of
// [출력프린터설정] and the two label-printer profiles of [라벨프린터출력]
// (the keys ending in "_1" belong to the second label printer). Every field
// is a text, named by its key. Filled by LoadHostPrinterSettings.
class TVxPrtDrvINIRecord : public HostIniRecord
{
public:
    TVxPrtDrvINIRecord();
};

extern TVxPrtDrvINIRecord TVxPrtDrvINI;
