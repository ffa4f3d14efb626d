-- RT_DRUG: the drug and goods masters, prices and units, labels, guidance
-- texts, pictograms, stock.
--
-- Types follow the host's SQL Server columns, spelt so that SQLite gives each
-- the right affinity: VARCHAR(n)/CHAR(n) text, INT integer, NUMERIC(p,s)
-- numbers (whole values kept as integers), BLOB pictures. Every text column
-- is COLLATE RTRIM: SQL Server ignores trailing blanks when it compares
-- texts, and so must we. Dates are 'YYYYMMDD' text.

-- Drug master of the insurance drugs.
CREATE TABLE CD_ETCGOODS (
    DRUGCODE        VARCHAR(20)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    ETCNAME         VARCHAR(100) COLLATE RTRIM,  -- drug name
    PGT_GUBUN       CHAR(1)      COLLATE RTRIM,  -- '1' pregnancy caution
    SUNG_CODE       VARCHAR(20)  COLLATE RTRIM,  -- ingredient code; ending in 'SY': syrup
    EFFCTNAME       VARCHAR(50)  COLLATE RTRIM,  -- strength with its unit
    EFFCTUNIT       VARCHAR(20)  COLLATE RTRIM,
    MZR_CODE        VARCHAR(20)  COLLATE RTRIM,  -- pictogram group
    ISREQ           CHAR(1)      COLLATE RTRIM,  -- class '0'..'9', 'Z'
    NEWDRUGCODE     VARCHAR(20)  COLLATE RTRIM   -- replacement code; empty for a current drug
);

-- Storage place of a drug.
CREATE TABLE CD_ITEM_POSITION (
    DRUGCODE        VARCHAR(20)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    CD_NM_SALE      VARCHAR(50)  COLLATE RTRIM   -- storage place
);

-- Medication guidance texts (multi-line). A drug may have more than one row.
CREATE TABLE CD_MC (
    DRUGCODE        VARCHAR(20)   COLLATE RTRIM,
    INDIC_MEDI      VARCHAR(4000) COLLATE RTRIM,  -- efficacy
    GEN_MEDI        VARCHAR(4000) COLLATE RTRIM,  -- directions
    SAVE_MEDI       VARCHAR(4000) COLLATE RTRIM   -- storage
);
CREATE INDEX IX_CD_MC_DRUGCODE ON CD_MC (DRUGCODE);

-- Drug label texts, one row per drug.
CREATE TABLE CD_LABEL (
    LB_DRUGCODE     VARCHAR(20)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    LB_DRUG         VARCHAR(100) COLLATE RTRIM,  -- drug name as shown
    LB_DAN          VARCHAR(50)  COLLATE RTRIM,  -- strength
    LB_SAVE         VARCHAR(50)  COLLATE RTRIM DEFAULT '',  -- storage
    LB_EFFCT        VARCHAR(50)  COLLATE RTRIM DEFAULT '',  -- efficacy
    LB_PRINT_OP     CHAR(1)      COLLATE RTRIM DEFAULT '0', -- '0' manual, '1' automatic, '2' choice
    LB_INPUT_OP     CHAR(1)      COLLATE RTRIM DEFAULT '0'
);

-- Pictogram codes of a drug group, in the order of SEQ.
CREATE TABLE CD_PICTOGRAM_SUB (
    MZR_CODE        VARCHAR(20)  COLLATE RTRIM NOT NULL,
    PIC_CODE        VARCHAR(20)  COLLATE RTRIM,
    SEQ             INT          NOT NULL,
    PRIMARY KEY (MZR_CODE, SEQ)
);

-- Pictogram pictures (JPEG).
CREATE TABLE CD_PICTOGRAM (
    PIC_CODE        VARCHAR(20)  COLLATE RTRIM NOT NULL PRIMARY KEY,
    PIC_IMG         BLOB
);

-- Goods master: every drug and good.
CREATE TABLE CD_GOODS (
    DRUGCODE        VARCHAR(20)   COLLATE RTRIM NOT NULL PRIMARY KEY,
    GOODSNAME       VARCHAR(100)  COLLATE RTRIM,
    SPLNAME         VARCHAR(50)   COLLATE RTRIM,  -- maker
    PRICE           NUMERIC(15,2) DEFAULT 0,      -- purchase price
    GOODSSELCODE    CHAR(1)       COLLATE RTRIM,  -- 'B': over-the-counter
    SALEPRICE       NUMERIC(15,2) DEFAULT 0       -- sale price
);
CREATE INDEX IX_CD_GOODS_NAME ON CD_GOODS (GOODSNAME);

-- Insurance price history; the newest change not after a day is its price.
CREATE TABLE CD_GOODS_PRICE (
    DRUGCODE        VARCHAR(20)   COLLATE RTRIM NOT NULL,
    CHANGE_DATE     CHAR(8)       COLLATE RTRIM NOT NULL,
    ISPRICE         NUMERIC(15,2) DEFAULT 0,
    PRIMARY KEY (DRUGCODE, CHANGE_DATE)
);

-- Units of a drug with their prices.
CREATE TABLE CD_ITEM_UNIT_MEMBER (
    DRUGCODE        VARCHAR(20)   COLLATE RTRIM NOT NULL,
    CD_NM_UNIT      NUMERIC(12,2) DEFAULT 0,      -- pieces in the unit
    SN              INT           NOT NULL,
    CD_IN_UNIT      NUMERIC(15,2) DEFAULT 0,      -- unit purchase price
    CD_MY_UNIT      NUMERIC(15,2) DEFAULT 0,      -- unit sale price
    PRIMARY KEY (DRUGCODE, SN)
);

-- Unit names. CD_NM_UNIT is a blank-padded character column in the host.
CREATE TABLE CD_ITEM_UNIT (
    CD_CD_UNIT      VARCHAR(5)   COLLATE RTRIM NOT NULL PRIMARY KEY,
    CD_NM_UNIT      CHAR(10)     COLLATE RTRIM
);

-- Stock totals.
CREATE TABLE IM_TOTAL (
    DRUGCODE        VARCHAR(20)   COLLATE RTRIM NOT NULL PRIMARY KEY,
    IM_QT_SALE_DEBIT NUMERIC(15,4) DEFAULT 0     -- quantity in stock
);

-- Stock receipt lines.
CREATE TABLE WH_SUB (
    WH_DT_APPL      CHAR(8)       COLLATE RTRIM,  -- receipt date
    WH_CD_CUST_SALE VARCHAR(10)   COLLATE RTRIM,  -- supplier code
    DRUGCODE        VARCHAR(20)   COLLATE RTRIM,
    WH_NM_ITEM_A    NUMERIC(12,2) DEFAULT 0,      -- quantity of packs
    WH_NM_UNIT      NUMERIC(12,2) DEFAULT 0,      -- pieces per pack
    WH_MY_AMOUNT_A  NUMERIC(15,0) DEFAULT 0,      -- amount without VAT
    WH_MY_VAT_A     NUMERIC(15,0) DEFAULT 0,      -- VAT
    WH_SR_STOCK     INT           DEFAULT 0       -- receipt line serial
);
CREATE INDEX IX_WH_SUB_DATE ON WH_SUB (WH_DT_APPL);

-- Stock receipt headers of the statements received from the web ordering
-- service.
CREATE TABLE WH_MAIN (
    WH_CD_SEQ       INT,                          -- the service's statement number
    WH_NO_STOCK     VARCHAR(20)  COLLATE RTRIM DEFAULT '',  -- stock entry number
    WH_NO_ORDER     VARCHAR(20)  COLLATE RTRIM DEFAULT ''
);
CREATE INDEX IX_WH_MAIN_SEQ ON WH_MAIN (WH_CD_SEQ);
