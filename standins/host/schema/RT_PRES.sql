-- RT_PRES: prescriptions and their drug lines, the approval table, the
-- monitor table, over-the-counter sales.
--
-- Types follow the host's SQL Server columns, spelt so that SQLite gives each
-- the right affinity: VARCHAR(n)/CHAR(n) text, INT integer, NUMERIC(p,s)
-- numbers (whole values kept as integers), DATETIME ISO-8601 text
-- 'YYYY-MM-DDTHH:MM:SS.mmm'. Every text column is COLLATE RTRIM: SQL Server
-- ignores trailing blanks when it compares texts, and so must we.
-- Dates are 'YYYYMMDD' text, times 'HH:NN:SS' text.

-- Prescription header, one row per prescription. PRESERIAL begins with the
-- prescription date (its first eight characters name the scan-image folder).
CREATE TABLE PS_MAIN (
    PRESERIAL       VARCHAR(20)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    INDATE          CHAR(8)      COLLATE RTRIM,
    CUSCODE         VARCHAR(20)  COLLATE RTRIM,
    DAY_SERIAL      INT          DEFAULT 0,   -- daily serial
    PANAME          VARCHAR(30)  COLLATE RTRIM,
    PANUM           CHAR(13)     COLLATE RTRIM,  -- resident number, 13 digits
    PREGUBUN        CHAR(1)      COLLATE RTRIM,  -- insurance kind '0'..'9', 'E', 'F'
    REPPASSNO       VARCHAR(20)  COLLATE RTRIM,  -- issue number of the prescription
    INSERTTIME      DATETIME,
    ST1             VARCHAR(10)  COLLATE RTRIM,
    EDU_CODE        VARCHAR(10)  COLLATE RTRIM,
    PREPASS         VARCHAR(20)  COLLATE RTRIM,
    DRLICENSE       VARCHAR(20)  COLLATE RTRIM,
    ORDERNAME       VARCHAR(50)  COLLATE RTRIM,  -- issuing institution
    DRNAME          VARCHAR(30)  COLLATE RTRIM,  -- doctor
    ELECHK          CHAR(1)      COLLATE RTRIM,  -- entry kind, '3' = scanner
    S_PREP          NUMERIC(15,0) DEFAULT 0,     -- dispensing fee part
    DRUG_T4         NUMERIC(15,0) DEFAULT 0,     -- non-insured drug amount
    PRICE_C         NUMERIC(15,0) DEFAULT 0,     -- insurance claim
    PRICE_N         NUMERIC(15,0) DEFAULT 0,     -- the customer's own amount to pay
    PRICE_T         NUMERIC(15,0) DEFAULT 0,     -- total (insured)
    PRICE_P         NUMERIC(15,0) DEFAULT 0,     -- patient share
    S_FASTMON       NUMERIC(15,0) DEFAULT 0      -- amount of a direct sale (S_PREP = 0)
);
CREATE INDEX IX_PS_MAIN_INDATE ON PS_MAIN (INDATE);
CREATE INDEX IX_PS_MAIN_CUSCODE ON PS_MAIN (CUSCODE, PRESERIAL);

-- Prescription sub-header, one row per prescription.
CREATE TABLE PS_MAIN_SUB (
    PRESERIAL       VARCHAR(20)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    CDAYS           NUMERIC(5,0) DEFAULT 0,      -- days
    SAMENUM         NUMERIC(5,0) DEFAULT 0
);

-- Prescription notes.
CREATE TABLE PS_SUB_BOJO (
    PRESERIAL       VARCHAR(20)   COLLATE RTRIM,
    GITA_GUBUN      CHAR(1)       COLLATE RTRIM,
    CAN_MEMO        VARCHAR(4000) COLLATE RTRIM,  -- dispensing note
    EDI_MEMO        VARCHAR(4000) COLLATE RTRIM   -- claim note
);
CREATE INDEX IX_PS_SUB_BOJO_PRESERIAL ON PS_SUB_BOJO (PRESERIAL);

-- Drug lines of a prescription.
CREATE TABLE PS_SUB_PHARM (
    PRESERIAL       VARCHAR(20)   COLLATE RTRIM NOT NULL,
    SUB_SERIAL      INT           NOT NULL,       -- line number
    DRUGCODE        VARCHAR(20)   COLLATE RTRIM,
    UNITCODE        CHAR(1)       COLLATE RTRIM,  -- '1' insured, '2' non-insured, '3' 100/100
    QUAN            NUMERIC(12,4) DEFAULT 0,      -- dose per time
    QUAN_TIME       NUMERIC(12,4) DEFAULT 0,      -- times per day
    DAYS            NUMERIC(12,4) DEFAULT 0,      -- days
    USERPRICE       NUMERIC(15,2) DEFAULT 0,      -- unit price
    DRUPRICE        NUMERIC(15,2) DEFAULT 0,
    TAKE_MEDI       VARCHAR(100)  COLLATE RTRIM,  -- usage text
    INOUT_GUBUN     CHAR(1)       COLLATE RTRIM,  -- '0' internal, '1' external
    PRIMARY KEY (PRESERIAL, SUB_SERIAL)
);
CREATE INDEX IX_PS_SUB_PHARM_DRUGCODE ON PS_SUB_PHARM (DRUGCODE);

-- The host's own drug names, used for past prescriptions.
CREATE TABLE TEMP_ETCGOODS (
    DRUGCODE        VARCHAR(20)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    ETCNAME         VARCHAR(100) COLLATE RTRIM,
    PGT_GUBUN       CHAR(1)      COLLATE RTRIM   -- '1' pregnancy caution
);

-- Monitor table, one row per prescription: the dispensing state.
-- CFLAG '1' received, '2' dispensing, '3' completed (to announce), '0' or NULL
-- done; STATE_TIME 'HH:NN:SS' of the writer's clock.
CREATE TABLE CD_MONITOR (
    INDATE          CHAR(8)      COLLATE RTRIM,
    PRESERIAL       VARCHAR(20)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    PANAME          VARCHAR(30)  COLLATE RTRIM,
    CFLAG           CHAR(1)      COLLATE RTRIM,
    STATE_TIME      CHAR(8)      COLLATE RTRIM DEFAULT '',
    FORMNAME        VARCHAR(50)  COLLATE RTRIM   -- host form that created the row
);
CREATE INDEX IX_CD_MONITOR_DAY ON CD_MONITOR (INDATE, STATE_TIME);
CREATE INDEX IX_CD_MONITOR_CFLAG ON CD_MONITOR (CFLAG);

-- Approval table: card approvals, cash receipts and their cancellations, as
-- the payment module writes them. A prescription or sale may have several
-- rows (an approval and an automatic receipt, an approval and its
-- cancellation), so its keys are an index, not a unique key. For a sale
-- PRESERIAL holds the sale number.
CREATE TABLE CD_SUNAB (
    CUSCODE         VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    INDATE          VARCHAR(14)  COLLATE RTRIM DEFAULT '',  -- begins 'YYYYMMDD'
    DAY_SERIAL      INT          DEFAULT 0,
    PRESERIAL       VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    ETC_CARD        INT          DEFAULT 0,   -- card part of the dispensing amount
    ETC_CASH        INT          DEFAULT 0,   -- cash-receipt part of the dispensing amount
    ETC_PAPER       INT          DEFAULT 0,
    OTC_CARD        INT          DEFAULT 0,   -- card part of the over-the-counter amount
    OTC_CASH        INT          DEFAULT 0,   -- cash-receipt part of the over-the-counter amount
    OTC_PAPER       INT          DEFAULT 0,
    pTRDTYPE        VARCHAR(10)  COLLATE RTRIM DEFAULT '',
    pTERMID         VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    pMCHDATA        VARCHAR(50)  COLLATE RTRIM DEFAULT '',
    PCardName       VARCHAR(30)  COLLATE RTRIM DEFAULT '',
    pTRACKDATA      VARCHAR(100) COLLATE RTRIM DEFAULT '',  -- masked card number
    pSWIPE          VARCHAR(10)  COLLATE RTRIM DEFAULT '',
    pMONTH          VARCHAR(2)   COLLATE RTRIM DEFAULT '',  -- instalment "00", "02".."12"
    pTRADEAMT       INT          DEFAULT 0,   -- card amount without VAT
    pSVCAMT         INT          DEFAULT 0,
    pTAXAMT         INT          DEFAULT 0,   -- card VAT
    pAUDATE         VARCHAR(14)  COLLATE RTRIM DEFAULT '',  -- card approval date, begins 'YYYYMMDD'
    pCRYPFLAG       INT          DEFAULT 0,
    pCARDINMODE     VARCHAR(10)  COLLATE RTRIM DEFAULT '',
    pAPPROVAL_NUM   VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    pCANCEL_NUM     VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    APPR_POSITION   CHAR(1)      COLLATE RTRIM DEFAULT '',  -- '1' dispensing .. '4' standalone
    pCHK_GUBUN      VARCHAR(10)  COLLATE RTRIM DEFAULT '',  -- card company code
    nAUDATE         VARCHAR(14)  COLLATE RTRIM DEFAULT '',  -- cash-receipt date, begins 'YYYYMMDD'
    nTRDNO          VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    nSUPAMT         INT          DEFAULT 0,   -- cash-receipt amount without VAT
    nVATAMT         INT          DEFAULT 0,   -- cash-receipt VAT
    nTRADER         VARCHAR(10)  COLLATE RTRIM DEFAULT '',
    nCHKNOGBN       VARCHAR(20)  COLLATE RTRIM DEFAULT '',  -- identity number of the receipt
    nPINGBN         VARCHAR(10)  COLLATE RTRIM DEFAULT '',
    nCASHINMODE     VARCHAR(10)  COLLATE RTRIM DEFAULT '',
    nAPPROVAL_NUM   VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    nCANCEL_NUM     VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    sAUTHNUM        VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    nCHK_GUBUN      VARCHAR(10)  COLLATE RTRIM DEFAULT '',  -- cash company code; 'KCJ' automatic receipt
    AutoGuBun       VARCHAR(1)   COLLATE RTRIM,             -- '1' automatic receipt; may be NULL
    DaeRiSunab      CHAR(1)      COLLATE RTRIM DEFAULT '',  -- '1' single, '2' part of a combined payment
    APPR_DATE       VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    CANCEL_DATE     VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    APPR_GUBUN      CHAR(1)      COLLATE RTRIM DEFAULT '',  -- kind of the row
    YOHUDATE        VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    pCardInputGubun VARCHAR(10)  COLLATE RTRIM DEFAULT '',
    pCardInName     VARCHAR(30)  COLLATE RTRIM DEFAULT '',
    sMchNo          VARCHAR(20)  COLLATE RTRIM DEFAULT '',
    TEMP_4          INT          DEFAULT 0,   -- > 0: part of a combined payment
    TEMP_5          INT          DEFAULT 0
);
CREATE INDEX IX_CD_SUNAB_KEY ON CD_SUNAB (CUSCODE, INDATE, PRESERIAL);
CREATE INDEX IX_CD_SUNAB_DAY ON CD_SUNAB (CUSCODE, DAY_SERIAL, INDATE);
CREATE INDEX IX_CD_SUNAB_PRESERIAL ON CD_SUNAB (PRESERIAL);

-- Over-the-counter sales. PRESERIAL carries the sale number, under which the
-- payment module records the sale's approvals.
CREATE TABLE SALE_MAIN (
    SL_NO_ORDER     VARCHAR(20)   COLLATE RTRIM NOT NULL PRIMARY KEY,
    SL_DT_APPL      CHAR(8)       COLLATE RTRIM,  -- sale date
    SL_DAY_SERIAL   INT           DEFAULT 0,
    SL_CD_CUSTOM    VARCHAR(20)   COLLATE RTRIM DEFAULT '',  -- customer code
    SL_NM_CUSTOM    VARCHAR(30)   COLLATE RTRIM DEFAULT '',  -- customer name
    SL_MY_TOTAL     NUMERIC(15,0) DEFAULT 0,
    SL_MY_DISCOUNT  NUMERIC(15,0) DEFAULT 0,
    SL_MY_SALE      NUMERIC(15,0) DEFAULT 0,      -- amount received; negative for a return
    PRESERIAL       VARCHAR(20)   COLLATE RTRIM DEFAULT '',
    PANUM           VARCHAR(13)   COLLATE RTRIM DEFAULT ''
);
CREATE INDEX IX_SALE_MAIN_DATE ON SALE_MAIN (SL_DT_APPL);

-- Over-the-counter sale items.
CREATE TABLE SALE_SUB (
    SL_NO_ORDER     VARCHAR(20)   COLLATE RTRIM NOT NULL,
    DRUGCODE        VARCHAR(20)   COLLATE RTRIM,
    SL_UN_ITEM      VARCHAR(5)    COLLATE RTRIM,  -- unit code
    SL_NM_UNIT      NUMERIC(12,2) DEFAULT 0,      -- pack
    SL_NM_ITEM      NUMERIC(12,2) DEFAULT 0,      -- quantity
    SL_NM_COST_A    NUMERIC(15,2) DEFAULT 0,      -- unit price
    SL_MY_AMOUNT_A  NUMERIC(15,0) DEFAULT 0,      -- amount
    SL_MY_IN_COST   NUMERIC(15,2) DEFAULT 0       -- purchase price
);
CREATE INDEX IX_SALE_SUB_NO ON SALE_SUB (SL_NO_ORDER);

-- Daily totals of the host's composition records.
CREATE TABLE INS_COMPOS (
    INDATE          CHAR(8)       COLLATE RTRIM,
    PRICE_T         NUMERIC(15,0) DEFAULT 0
);
CREATE INDEX IX_INS_COMPOS_INDATE ON INS_COMPOS (INDATE);
