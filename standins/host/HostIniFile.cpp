/*
 * Produces the host INI as text and writes it to disk. Each section except the user one is a fixed
 * Key table rendered by section. text puts the sections together in a fixed order and writes the
 * [DATAPATH] and input sections as literals. write encodes the result in windows-949 and saves it
 * only if that encoding loses nothing.
 */
#include "standins/host/HostIniFile.h"

#include "core/platform/CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// One INI line: both strings are UTF-8 literals, turned into QString only when the text is built.
struct Key
{
    const char *name;
    const char *value;
};

// The user section; text renders it itself rather than through section, because a date line must
// follow one of its keys.
const Key kUser[] = {
    {"사용자ID", "RT0147"},     {"사용자이름", "한서윤"},   {"비밀번호", ""},
    {"사용등급", "A"},          {"사용자주민번호", ""},     {"MYCOLORSET", "0"},
    {"MYFONTSIZE", "9"},        {"IMEMODE", "한국어(한글)"}, {"MYFONTCOLOR", "B"},
    {"AUTOLOGIN", "1"},         {"AUTOSTART", "0"},
};

const Key kBackup[] = {
    {"데이타 백업숫자", "15개"},
    {"BACKUPDIR", "C:\\RT4400V6\\DATA_BACKUP"},
    {"BACKUPSUNC", "0"},
};

// Per-user settings, written in this order; the scan folder here lacks the closing backslash that
// scanImageFolder has.
const Key kPersonal[] = {
    {"기본출력형태", "1"},
    {"과거조제록설정", "1"},
    {"고객 입력방식", "1"},
    {"조제시 화면설정", "1"},
    {"조제시 약품 입력방식", "1"},
    {"판매시 약품 입력방식", "1"},
    {"약속처방 선택방식", "1"},
    {"약속처방 사용방식", "1"},
    {"프로그램 위치(TOP)", "0"},
    {"처방영수증출력방법", "1"},
    {"접수시번호표출력방법", "0"},
    {"처방전입력시 고객입력방법", "1"},
    {"POS시스템설정", "0"},
    {"POS시리얼포트", "COM1"},
    {"POS영수증프린트", "0"},
    {"POS영수증폼", "1"},
    {"로컬영수증프린터이름", "영수증프린터"},
    {"봉투출력방법_대기", "0"},
    {"봉투출력방법_완료", "1"},
    {"라벨출력방법_대기", "0"},
    {"라벨출력방법_완료", "1"},
    {"영수출력방법_대기", "0"},
    {"영수출력방법_완료", "1"},
    {"처방전유효기간", "3"},
    {"전자처방전", "0"},
    {"전자처방전 수신간격", "5"},
    {"바코드 설정", "1"},
    {"영수증표시항목", "1"},
    {"접수번호제목표시방법", "1"},
    {"접수번호표시여부", "1"},
    {"EP", "0"},
    {"조제시 시간외 표시여부", "1"},
    {"조제할때 성분명입력시 언어 설정", "0"},
    {"처방조제출력방법", "1"},
    {"영수증프린터한글깨짐", "0"},
    {"영수증자동컷팅사용", "1"},
    {"과거조제록사용", "1"},
    {"과거조제록검색기간", "6"},
    {"약품 정렬 방법", "0"},
    {"자동업데이트 경로", "C:\\RT4400V6\\UPDATE"},
    {"부과세 포함 여부", "1"},
    {"약품 검색 방법", "1"},
    {"사용약품 검색기간", "12"},
    {"전자처방전 사용여부", "0"},
    {"전자처방전 비급여학습", "0"},
    {"KT다중바코드 사용여부", "0"},
    {"KT다중바코드 단말기업체", "1"},
    {"KT다중바코드 단말기PORT", "COM01"},
    {"KT바코드 패스워드저장여부", "0"},
    {"다중바코드 단말기속도", "br115200"},
    {"당번약국 자동체크", "1"},
    {"급여 약품만 조회", "0"},
    {"약품검색어명사용", "0"},
    {"동일환자 DUR", "1"},
    {"매출약품조회설정", "0"},
    {"봉투값출력여부", "1"},
    {"복약지도추가사항출력여부", "1"},
    {"복약지도이미지출력여부", "1"},
    {"복약지도자동출력여부", "0"},
    {"용법출력사용언어선택", "0"},
    {"용법표시옵션", "0"},
    {"고객특이사항알림기능", "1"},
    {"빠른실행_01", "처방조제"},
    {"빠른실행_02", "고객관리"},
    {"빠른실행_03", "처방조제현황"},
    {"빠른실행_04", "빠른약가계산"},
    {"빠른실행_05", "약품판매"},
    {"빠른실행_06", "재고현황"},
    {"빠른실행_07", "현금/카드 승인관리"},
    {"빠른실행_08", ""},
    {"빠른실행_09", ""},
    {"빠른실행_10", ""},
    {"조제시간보기기능", "1"},
    {"비급여전환알림여부", "1"},
    {"적정재고 부족알림", "0"},
    {"적정재고 부족알림수준", "50"},
    {"MZRPLUS_사용", "1"},
    {"MZRPLUS_과거조제", "1"},
    {"MZRPLUS_용량검토", "0"},
    {"MZRPLUS_상호작용", "1"},
    {"MZRPLUS_소아주의사항", "1"},
    {"MZRPLUS_노인주의사항", "1"},
    {"MZRPLUS_임산부주의사항", "1"},
    {"MZRPLUS_수유부주의사항", "1"},
    {"MZRPLUS_중복투여", "1"},
    {"MZRPLUS_전화번호표시", "1"},
    {"MZRPLUS_팩스변호표시", "1"},
    {"MZRPLUS_담당약사표시", "1"},
    {"MZRPLUS_검토내용",
     "환자의 처방전을 검토한 결과 다음과 같은 문제점을 발견하였습니다. 검토하여 주실 것을 요청합니다."},
    {"MZRPLUS_검토항목", "1"},
    {"MZRPLUS_가임기간시작", "25"},
    {"MZRPLUS_가임기간끝", "50"},
    {"MZRPLUS_자동저장", "1"},
    {"MZRPLUS_치료기간검토", "2"},
    {"MZRPLUS_질병기호검토", "1"},
    {"MZRPLUS_복약안내문출력주의사항줄번호", "5"},
    {"POS사용유무", "0"},
    {"POS약품명표시방법", "1"},
    {"POS단가표시여부", "1"},
    {"POS광고여부", "1"},
    {"POS위치구분", "1"},
    {"POS정렬구분", "5"},
    {"POS이미지파일위치", ""},
    {"POS텍스트광고1", ""},
    {"POS텍스트광고2", ""},
    {"POS텍스트광고3", ""},
    {"POS텍스트광고4", ""},
    {"POS텍스트광고5", ""},
    {"RTSMART단말기번호", ""},
    {"SMART모델", "0"},
    {"SMART카드주소", "127.0.0.1"},
    {"SMART카드포트번호", "5801"},
    {"SMART카드가맹점출력여부", "2"},
    {"SMARTCOM포트", "0"},
    {"SMART사인패드사용여부", "1"},
    {"SMART카드리더방식", "2"},
    {"SMART단말기번호", ""},
    {"SMART_SMT-2200사용여부", "0"},
    {"약품포함여부", "3"},
    {"고객화면표시여부", "0"},
    {"고객화면조제내역표시여부", "0"},
    {"POS다빈도미바코드표시방식", "0"},
    {"약품판매사용여부", "0"},
    {"현금영수증지정발행여부", "1"},
    {"POS단말기포트", "1"},
    {"POS단말기출력구분", "0"},
    {"POS단말기출력포트", "1"},
    {"POS돈통열기방식", "0"},
    {"POS오늘일자고객보기", "0"},
    {"받은금액사용여부", "0"},
    {"POS2DBARDCODE사용", ""},
    {"POS2D바코드통신속도", ""},
    {"RFID입력시스템사용여부", "0"},
    {"RFID입력시스템사용포트", ""},
    {"KICCETC/OTC분리여부", "0"},
    {"KICC사용여부", "1"},
    {"KICC프린터사용여부", "1"},
    {"KICC_IP", "127.0.0.1"},
    {"KICC_PORT", "9988"},
    {"KIS단말기번호", ""},
    {"KIS카드가맹점출력여부", "2"},
    {"KIS사인패드PORT", "1"},
    {"KIS사인패드사용여부", "2"},
    {"OCR입력시스템", "1"},
    {"OCR이미지저장위치", "C:\\ZORN_PREOCR\\Image"},
    {"OCR이미지밝기", "200"},
    {"OCR이미지명암", "200"},
    {"OCR이미지압축률", "16"},
    {"OCR질병분류기호", "0"},
    {"OCR처방전입력각도", "0"},
    {"OCR처방약품인식실패", "1"},
    {"고객자동조회", "0"},
    {"Vexmo알리미사용여부", "0"},
    {"고객메모장내용보이기여부", "0"},
};

// Printer assignments; the values are printer names and, like every value here, must survive the
// windows-949 round trip in write.
const Key kPrinters[] = {
    {"영수증상하조절", "0"},
    {"일반문서출력", "사무용 A4 프린터"},
    {"봉투출력", "약봉투 프린터"},
    {"봉투출력1", "약봉투 프린터 2"},
    {"라벨출력", "라벨프린터 1"},
    {"라벨출력1", "라벨프린터 2"},
    {"영수증출력", "영수증프린터"},
    {"일반문서용지종류", "0"},
};

// Printer 1 prints one label per dosage group ("8.0x5.0mm"), printer 2 one
// label per drug ("2.0x4.0mm"); both are on, so the label print asks which.
const Key kLabels[] = {
    {"라벨봉투출력여부", "1"},   {"라벨봉투출력여부_1", "1"},
    {"라벨봉투출력사이즈", "1"}, {"라벨봉투출력사이즈_1", "3"},
    {"라벨출력위치_X", "0"},     {"라벨출력위치_X_1", "0"},
    {"라벨출력위치_Y", "0"},     {"라벨출력위치_Y_1", "0"},
    {"라벨약품분류", "0"},       {"라벨약품분류_1", "0"},
    {"자동출력여부", "0"},       {"출력방향", "0"},
    {"자동출력여부_1", "0"},     {"출력방향_1", "0"},
    {"라벨용법수동출력", "0"},   {"라벨용법수동출력_1", "0"},
    {"라벨용지출력장수", "1"},   {"라벨용지출력장수_1", "1"},
    {"라벨기본용법출력", "1"},   {"라벨기본용법출력_1", "1"},
    {"요르빅전용양식", "1"},     {"요르빅전용양식_1", "1"},
    {"라벨벗겨내기", "0"},       {"라벨벗겨내기_1", "0"},
    {"라벨한장만출력", "0"},     {"라벨한장만출력_1", "0"},
    {"라벨용법별출력", "0"},     {"라벨용법별출력_1", "0"},
};

// Appends "[name]" and one key=value line per entry, with CRLF endings and a blank line after the
// section; N comes from the array, so an added entry needs no count.
template<size_t N>
void section(QString &text, const char *name, const Key (&keys)[N])
{
    text += QLatin1Char('[') + QString::fromUtf8(name) + QLatin1String("]\r\n");
    for (const Key &key : keys)
        text += QString::fromUtf8(key.name) + QLatin1Char('=') + QString::fromUtf8(key.value)
                + QLatin1String("\r\n");
    text += QLatin1String("\r\n");
}

} // namespace

QString HostIniFile::fileName()
{
    return QStringLiteral("RT4400V6.INI");
}

// Ends in a backslash so a caller can append INDATE directly; the INI's own value for this folder
// omits it.
QString HostIniFile::scanImageFolder()
{
    return QStringLiteral("C:\\ZORN_PREOCR\\Image\\");
}

QString HostIniFile::embeddedProvider()
{
    return QStringLiteral("SQLite;");
}

// Builds the whole file in memory so write can check the encoding before anything reaches disk.
QString HostIniFile::text(const QDate &today)
{
    QString text;
    text += QString::fromUtf8("[사용자]\r\n");
    // Same line format as section, written out here so the date can be inserted in the middle of
    // the section.
    for (const Key &key : kUser) {
        text += QString::fromUtf8(key.name) + QLatin1Char('=') + QString::fromUtf8(key.value)
                + QLatin1String("\r\n");
        // Compares the raw UTF-8 bytes of the key name; only that one key gets a following date
        // line, with today formatted yyyy-MM-dd.
        if (QByteArray(key.name) == "비밀번호")
            text += QString::fromUtf8("날짜=") + today.toString(QStringLiteral("yyyy-MM-dd"))
                    + QLatin1String("\r\n");
    }
    // The leading blank line closes the user section; PATH stays empty, and DBCONTYPE takes
    // embeddedProvider, whose trailing ';' goes into the file.
    text += QLatin1String("\r\n[DATAPATH]\r\nPATH=\r\nSHOWMODE=1\r\nDBCONTYPE=")
            + embeddedProvider() + QLatin1String("\r\n\r\n");
    section(text, "백업파일폴더", kBackup);
    // A section with one empty key, written literally because it has no table.
    text += QString::fromUtf8("[RT4400V5_입력]\r\nINDATE=\r\n\r\n");
    section(text, "개인별 설정내용", kPersonal);
    section(text, "출력프린터설정", kPrinters);
    section(text, "라벨프린터출력", kLabels);
    return text;
}

bool HostIniFile::write(const QString &path, const QDate &today, QString *error)
{
    const QString content = text(today);
    const QByteArray bytes = CodePage::toWindows949(content);
    // The round trip catches any character that windows-949 cannot hold, since such a character
    // comes back different.
    if (CodePage::fromWindows949(bytes) != content) {
        *error = QStringLiteral("the host INI text does not fit the windows-949 code page");
        return false;
    }
    // The result is not checked here; if the folder could not be made, the open below fails and
    // reports the path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier INI in place; a short write also counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
