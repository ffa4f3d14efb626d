-- RT_BASE: the pharmacy, its options, customers and their memos, suppliers,
-- daily serials.
--
-- Types follow the host's SQL Server columns, spelt so that SQLite gives each
-- the right affinity: VARCHAR(n)/CHAR(n) text, INT integer, NUMERIC(p,s)
-- numbers (whole values kept as integers). Every text column is COLLATE RTRIM:
-- SQL Server ignores trailing blanks when it compares texts, and so must we.
-- Dates are 'YYYYMMDD' text, times 'HH:NN:SS' or 'hhnn' text.

-- Pharmacy identity; the first row is the pharmacy.
CREATE TABLE APT_PHARM (
    NAME            VARCHAR(50)  COLLATE RTRIM,  -- pharmacy name
    ISCODE          VARCHAR(20)  COLLATE RTRIM,  -- care-institution code
    TEL             VARCHAR(20)  COLLATE RTRIM,
    POSTNO          VARCHAR(10)  COLLATE RTRIM,  -- postcode, may hold a dash
    ADDR1           VARCHAR(100) COLLATE RTRIM,
    ADDR2           VARCHAR(100) COLLATE RTRIM,
    AUTHNAME        VARCHAR(20)  COLLATE RTRIM,  -- pharmacist in charge
    AUTHID          VARCHAR(20)  COLLATE RTRIM,
    PARTID          VARCHAR(20)  COLLATE RTRIM,
    SERIAL          VARCHAR(30)  COLLATE RTRIM,
    COMCODE         VARCHAR(20)  COLLATE RTRIM,  -- business registration number, may hold dashes
    COMNAME         VARCHAR(50)  COLLATE RTRIM,
    LICENCE         VARCHAR(20)  COLLATE RTRIM,  -- pharmacist's licence number
    PHONE_NUM       VARCHAR(20)  COLLATE RTRIM,  -- mobile
    E_MAIL          VARCHAR(50)  COLLATE RTRIM,
    KHYDDI_GUBUN    VARCHAR(2)   COLLATE RTRIM,
    B_PARTID        VARCHAR(20)  COLLATE RTRIM,
    JIBU_CODE       VARCHAR(10)  COLLATE RTRIM   -- branch code
);

-- Pricing options: a single row, every value text.
CREATE TABLE APT_BASE (
    PROFIT          VARCHAR(20) COLLATE RTRIM,
    COMP_DIV_DAY    VARCHAR(20) COLLATE RTRIM,
    INVENTORY       VARCHAR(20) COLLATE RTRIM,
    SALE_COMM_0     VARCHAR(20) COLLATE RTRIM,
    SALE_COMM_1     VARCHAR(20) COLLATE RTRIM,
    SALE_POWER_0    VARCHAR(20) COLLATE RTRIM,
    SALE_POWER_1    VARCHAR(20) COLLATE RTRIM,
    COMP_INSU_0     VARCHAR(20) COLLATE RTRIM,
    COMP_INSU_1     VARCHAR(20) COLLATE RTRIM,
    COMP_COMM_0     VARCHAR(20) COLLATE RTRIM,
    COMP_COMM_1     VARCHAR(20) COLLATE RTRIM,
    PERSON_0        VARCHAR(20) COLLATE RTRIM,
    PERSON_1        VARCHAR(20) COLLATE RTRIM,
    WONCASE         VARCHAR(20) COLLATE RTRIM,
    BAG_PRICE       VARCHAR(20) COLLATE RTRIM,  -- medicine bag price, whole won
    CAR_RATIO       VARCHAR(20) COLLATE RTRIM,
    COM_RATIO       VARCHAR(20) COLLATE RTRIM,
    TRANS           VARCHAR(20) COLLATE RTRIM,
    TRANS_TIME      VARCHAR(20) COLLATE RTRIM,
    RATIO_1         VARCHAR(20) COLLATE RTRIM,
    RATIO_2         VARCHAR(20) COLLATE RTRIM,
    RATIO_3         VARCHAR(20) COLLATE RTRIM,
    PRO_PRICE       VARCHAR(20) COLLATE RTRIM,
    PRO_DAYNOR      VARCHAR(20) COLLATE RTRIM,
    PRO_DAYINS      VARCHAR(20) COLLATE RTRIM,
    PRO_NOR1        VARCHAR(20) COLLATE RTRIM,
    PRO_INS1        VARCHAR(20) COLLATE RTRIM,
    PRO_NOR2        VARCHAR(20) COLLATE RTRIM,
    PRO_INS2        VARCHAR(20) COLLATE RTRIM,
    PRO_NOR3        VARCHAR(20) COLLATE RTRIM,
    PRO_INS3        VARCHAR(20) COLLATE RTRIM,
    PRO_NOR4        VARCHAR(20) COLLATE RTRIM,
    PRO_INS4        VARCHAR(20) COLLATE RTRIM,
    PRO_NOR5        VARCHAR(20) COLLATE RTRIM,
    PRO_INS5        VARCHAR(20) COLLATE RTRIM,
    PRO_NOR6        VARCHAR(20) COLLATE RTRIM,
    PRO_INS6        VARCHAR(20) COLLATE RTRIM,
    PRO_NOR7        VARCHAR(20) COLLATE RTRIM,
    PRO_INS7        VARCHAR(20) COLLATE RTRIM,
    RANGE_VALUE     VARCHAR(20) COLLATE RTRIM,
    HiraDurChkMode  VARCHAR(20) COLLATE RTRIM
);

-- Name/value options. A name may occur more than once (the later row wins
-- when they are read in order), so the name is indexed, not unique.
CREATE TABLE PHARM_OPTION (
    OP_NAME         VARCHAR(50)  COLLATE RTRIM,
    OP_RESULT       VARCHAR(200) COLLATE RTRIM
);
CREATE INDEX IX_PHARM_OPTION_OP_NAME ON PHARM_OPTION (OP_NAME);

-- Customers; CUSACT '1' marks an active customer.
CREATE TABLE CD_PERSON (
    CUSCODE         VARCHAR(20)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    CUSACT          CHAR(1)      COLLATE RTRIM DEFAULT '1',
    PANAME          VARCHAR(30)  COLLATE RTRIM,  -- customer name
    PANUM           CHAR(13)     COLLATE RTRIM,  -- resident number, 13 digits without '-'
    PHONE           VARCHAR(20)  COLLATE RTRIM,  -- mobile
    INSNAME         VARCHAR(30)  COLLATE RTRIM,  -- insured person
    INSCODE         VARCHAR(20)  COLLATE RTRIM,  -- insurance card number
    RELATION        VARCHAR(10)  COLLATE RTRIM,  -- relation to the insured person
    CUSETC          VARCHAR(200) COLLATE RTRIM,  -- special note
    CASH_NUM        VARCHAR(20)  COLLATE RTRIM   -- identity number for cash receipts
);
CREATE INDEX IX_CD_PERSON_PANAME ON CD_PERSON (PANAME);

-- Customer memo pad: one memo per customer, date and code ("00001" upwards
-- per customer and day).
CREATE TABLE CD_PERSON_MEMO (
    CUSCODE         VARCHAR(20)   COLLATE RTRIM NOT NULL,
    MEMO_DATE       CHAR(8)       COLLATE RTRIM NOT NULL,
    MEMO_CODE       CHAR(5)       COLLATE RTRIM NOT NULL,
    PHARMA_ID       VARCHAR(20)   COLLATE RTRIM DEFAULT '',
    MEMO_TITLE      VARCHAR(200)  COLLATE RTRIM,
    MEMO_ITEM       VARCHAR(4000) COLLATE RTRIM,  -- multi-line content
    PRIMARY KEY (CUSCODE, MEMO_DATE, MEMO_CODE)
);

-- Suppliers. CD_NO_BUSINESS is a blank-padded character column in the host.
CREATE TABLE CD_CUSTOM (
    CD_CD_CUSTOM    VARCHAR(10)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    CD_NM_CUSTOM    VARCHAR(50)  COLLATE RTRIM,
    CD_NO_BUSINESS  CHAR(12)     COLLATE RTRIM
);
CREATE INDEX IX_CD_CUSTOM_BUSINESS ON CD_CUSTOM (CD_NO_BUSINESS);

-- Daily serials and opening time, one row per calendar date.
CREATE TABLE CD_BASE (
    CD_DT_APPL      CHAR(8)      COLLATE RTRIM NOT NULL PRIMARY KEY,
    CD_SE_BASE      INT          DEFAULT 0,
    CD_SE_SERIAL    INT          DEFAULT 0,  -- last serial given out for the date
    OPENTIME        CHAR(4)      COLLATE RTRIM DEFAULT ''  -- 'hhnn'
);

-- Program version flags of the host suite.
CREATE TABLE CD_PRG_VERSION (
    CD_NAME         VARCHAR(50)  COLLATE RTRIM
);
