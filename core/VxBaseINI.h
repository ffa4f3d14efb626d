#pragma once

#include <QString>

#include <memory>

class AdoConnection;
class AdoQuery;

// The pricing row of RT_BASE..APT_BASE and the two drug-utilisation-review
// switches of RT_BASE..PHARM_OPTION, every field a text.
class TVxBaseINI
{
public:
    // Its query component runs on the given connection (the login's main
    // connection).
    explicit TVxBaseINI(AdoConnection *connection);
    ~TVxBaseINI();
    TVxBaseINI(const TVxBaseINI &) = delete;
    TVxBaseINI &operator=(const TVxBaseINI &) = delete;

    // 1: the first row of APT_BASE, trimmed, with FeeMode derived from it and
    // the review switches read; 0: no row (or APT_BASE cannot be read), the
    // built-in defaults are set and TRANS and TRANS_TIME keep their values.
    int LoadBaseOptions();

    AdoQuery *query() const { return m_query.get(); }

    QString PROFIT;
    QString COMP_DIV_DAY;
    QString INVENTORY;
    QString FeeMode;
    QString SALE_COMM_0;
    QString SALE_COMM_1;
    QString SALE_POWER_0;
    QString SALE_POWER_1;
    QString COMP_INSU_0;
    QString COMP_INSU_1;
    QString COMP_COMM_0;
    QString COMP_COMM_1;
    QString PERSON_0;
    QString PERSON_1;
    QString WONCASE;
    QString BAG_PRICE;
    QString CAR_RATIO;
    QString COM_RATIO;
    QString TRANS;
    QString TRANS_TIME;
    QString RATIO_1;
    QString RATIO_2;
    QString RATIO_3;
    QString PRO_PRICE;
    QString PRO_DAYNOR;
    QString PRO_DAYINS;
    QString PRO_NOR1;
    QString PRO_INS1;
    QString PRO_NOR2;
    QString PRO_INS2;
    QString PRO_NOR3;
    QString PRO_INS3;
    QString PRO_NOR4;
    QString PRO_INS4;
    QString PRO_NOR5;
    QString PRO_INS5;
    QString PRO_NOR6;
    QString PRO_INS6;
    QString PRO_NOR7;
    QString PRO_INS7;
    QString RANGE_VALUE;
    QString HiraDurChkMode;
    QString DUR_USE;
    QString DUR_USE_OTC;

private:
    std::unique_ptr<AdoQuery> m_query;
};

// The pricing object of the current settings load.
extern std::unique_ptr<TVxBaseINI> VxBaseINI;
