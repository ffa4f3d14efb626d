#pragma once

#include <QString>

// The loaders of the host INI settings records TVxPersonSet and TVxPrtDrvINI.
// Both read the host INI in the host folder TVxPersonSet.HostDir and never
// write it. Reading rule for every key: the file's value when the key is
// present, cut to its field's capacity; otherwise the key's built-in default;
// a key without one keeps the value its field holds (empty at the first
// load, the previous value on a later load).

// The host INI of a host folder: the folder, a backslash and "RT4400V6.INI"
// (Windows text).
QString HostIniFileName(const QString &hostFolder);

// Fills TVxPersonSet from [개인별 설정내용], [백업파일폴더] and the printer
// names of [출력프린터설정] (a missing printer key takes TVxPrtDrvINI's value).
// With OCR입력시스템 "1" or above the scan-image folder ends in a backslash,
// "C:\ZORN_PREOCR\Image\" when it is empty. Reads nothing when the host
// folder is empty or the file does not exist.
void LoadHostIniSettings();

// Fills [출력프린터설정] of TVxPersonSet and TVxPrtDrvINI and the label
// printers of [라벨프린터출력] into TVxPrtDrvINI. False, reading nothing, when
// the host folder is empty or the file does not exist.
bool LoadHostPrinterSettings();
