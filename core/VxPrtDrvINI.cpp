/*
 * Builds the global printer-settings record from a single table of host-INI keys handed to the
 * HostIniRecord base. Each label-printer key has a "_1" twin with the same default. The three
 * pairs from 라벨용지출력장수 to 요르빅전용양식_1 default to "1"; every other label key defaults to "0". Adding a
 * field means adding its entry in kKeys.
 */
#include "core/VxPrtDrvINI.h"

namespace {

using namespace HostIniKeys;

// The fields in their order: the printer names keep their value when the key
// is missing; the label-printer keys have built-in defaults.
constexpr HostIniKey kKeys[] = {
    text(kPrinterSection, u"일반문서출력"),
    text(kPrinterSection, u"봉투출력"),
    text(kPrinterSection, u"봉투출력1"),
    text(kPrinterSection, u"라벨출력"),
    text(kPrinterSection, u"라벨출력1"),
    text(kPrinterSection, u"영수증출력"),
    text(kLabelSection, u"라벨봉투출력여부", u"0"),
    text(kLabelSection, u"라벨봉투출력여부_1", u"0"),
    text(kLabelSection, u"라벨봉투출력사이즈", u"0"),
    text(kLabelSection, u"라벨봉투출력사이즈_1", u"0"),
    text(kLabelSection, u"라벨출력위치_X", u"0"),
    text(kLabelSection, u"라벨출력위치_X_1", u"0"),
    text(kLabelSection, u"라벨출력위치_Y", u"0"),
    text(kLabelSection, u"라벨출력위치_Y_1", u"0"),
    text(kLabelSection, u"라벨약품분류", u"0"),
    text(kLabelSection, u"라벨약품분류_1", u"0"),
    text(kLabelSection, u"자동출력여부", u"0"),
    text(kLabelSection, u"출력방향", u"0"),
    text(kLabelSection, u"자동출력여부_1", u"0"),
    text(kLabelSection, u"출력방향_1", u"0"),
    text(kLabelSection, u"라벨용법수동출력", u"0"),
    text(kLabelSection, u"라벨용법수동출력_1", u"0"),
    text(kLabelSection, u"라벨용지출력장수", u"1"),
    text(kLabelSection, u"라벨용지출력장수_1", u"1"),
    text(kLabelSection, u"라벨기본용법출력", u"1"),
    text(kLabelSection, u"라벨기본용법출력_1", u"1"),
    text(kLabelSection, u"요르빅전용양식", u"1"),
    text(kLabelSection, u"요르빅전용양식_1", u"1"),
    text(kLabelSection, u"라벨벗겨내기", u"0"),
    text(kLabelSection, u"라벨벗겨내기_1", u"0"),
    text(kLabelSection, u"라벨한장만출력", u"0"),
    text(kLabelSection, u"라벨한장만출력_1", u"0"),
    text(kLabelSection, u"라벨용법별출력", u"0"),
    text(kLabelSection, u"라벨용법별출력_1", u"0"),
};

} // namespace

// kKeys is constant-initialized, so it is complete before this global's constructor runs, whatever
// the order of dynamic initialization across files.
TVxPrtDrvINIRecord TVxPrtDrvINI;

TVxPrtDrvINIRecord::TVxPrtDrvINIRecord()
    : HostIniRecord(kKeys)
{
}
