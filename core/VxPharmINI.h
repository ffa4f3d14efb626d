#pragma once

#include <QString>

#include <memory>

class AdoConnection;
class AdoQuery;

// The pharmacy's identity from RT_BASE..APT_PHARM and the pharmacy options of
// RT_BASE..PHARM_OPTION. Texts unless a capacity is noted: those are
// single-byte texts of that many bytes, cut at a character boundary.
class TVxPharmINI
{
public:
    // Its query component runs on the given connection (the login's main
    // connection, not a copy of its string).
    explicit TVxPharmINI(AdoConnection *connection);
    ~TVxPharmINI();
    TVxPharmINI(const TVxPharmINI &) = delete;
    TVxPharmINI &operator=(const TVxPharmINI &) = delete;

    // The identity of the first row of APT_PHARM, then the options. The
    // columns LICENCE, PHONE_NUM, E_MAIL, KHYDDI_GUBUN, B_PARTID and
    // JIBU_CODE are optional, in that order: from the first one missing, it
    // and the ones after it keep their values and the options are not
    // loaded. False (identity cleared, ISCODE "0") when APT_PHARM has no row
    // or cannot be read.
    bool LoadPharmInfo();
    // Resets the option fields and loads them from every row of
    // PHARM_OPTION, a later row of a name overwriting an earlier one.
    // Always true.
    bool LoadPharmOptions();

    AdoQuery *query() const { return m_query.get(); }

    QString NAME;
    QString ISCODE; // digits, dashes and points; "0" when none
    QString TEL;
    QString POSTNO; // likewise
    QString ADDR1;
    QString ADDR2;
    QString AUTHNAME;
    QString AUTHID;
    QString PARTID;
    QString B_PARTID;
    QString SERIAL;
    QString COMCODE; // likewise
    QString COMNAME;
    QString CUSTOM_PW; // 20
    QString AutoCash;
    QString AutoCash_Co;
    QString AutoCash_Type;
    QString AutoCash_PRN;
    QString AutoCash_define;
    QString AutoCash_Approval;
    QString AutoCash_SMS;
    QString AutoCash_Card;
    QString B2BFAXID;   // 12
    QString B2BFAXPASS; // 12
    QString BO_INPASS;
    QString KHYDDI_GUBUN; // 1
    QString LICENCE;
    QString PHONE_NUM;
    QString E_MAIL;
    QString CHUNGGU;
    QString CUSTOM_ID;
    QString VELMORYN;
    QString BRIDGE_ID;
    QString VELMORSEND;     // 1
    QString SMS_TOTALSEND;  // 1
    QString SMS_NIGHTSEND;  // 1
    QString SMS_NIGHTTIME;  // 2
    QString SMS_OLDSEND;    // 1
    QString SMD_OLDMAXDAY;  // 3
    QString SMD_OLDMINDAY;  // 3
    QString SMS_NEWSEND;    // 1
    QString SMS_NEWGUBUN;   // 1
    QString SMS_NEWTIME;    // 2
    QString SMS_USERID;     // 20
    QString SMS_PASSWORD;   // 20
    QString SMS_TOTALGUBUN; // 1
    QString SMS_OLDTIME;    // 2
    QString HIRA_PW;
    QString VKT_ID;
    QString VKT_PW;
    QString ZORN_ID;
    QString ZORN_PW;
    QString SMS_ID;
    QString SMS_PW;
    QString BRIDGE_PW;
    QString RT4400V5_STOP;
    QString JIBU_CODE;

private:
    void clearIdentity();

    std::unique_ptr<AdoQuery> m_query;
};

// The pharmacy object of the current settings load.
extern std::unique_ptr<TVxPharmINI> VxPharmINI;
