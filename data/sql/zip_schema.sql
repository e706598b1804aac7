/*
 * Postal-code database: the single table T_ZIP.
 *
 * Run against a database created with DEFAULT CHARACTER SET SJIS_0208.
 * No key: one postal code may cover several town areas, so ZIPCODE repeats.
 * The postal-code update deletes every row and inserts the new national list.
 */

CREATE TABLE T_ZIP
(
    ZIPCODE                 VARCHAR(8),
    TODOUHUKEN              VARCHAR(8),
    SIKUTYOUSON             VARCHAR(20),
    TYOUIKI                 VARCHAR(40)
);

/* The lookup of a typed postal code reads by ZIPCODE (about 147,000 rows). */
CREATE INDEX T_ZIP_ZIPCODE ON T_ZIP (ZIPCODE);

COMMIT;
