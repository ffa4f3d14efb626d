#pragma once

#include "core/host/HostIniRecord.h"

#include <QString>

// The host suite's per-workstation settings of the host INI: the sections
// [개인별 설정내용] and [백업파일폴더] and the printer keys of [출력프린터설정]
// (LoadHostIniSettings, LoadHostPrinterSettings). One field per key, named by
// the key; the host folder, which has no key, is HostDir.
class TVxPersonSetRecord : public HostIniRecord
{
public:
    TVxPersonSetRecord();

    // The host suite's folder ("C:\RT4400V6"), set by the start-up load; the
    // loaders read the host INI in it.
    QString HostDir;
};

extern TVxPersonSetRecord TVxPersonSet;
