/*
 * Business database: tables, indexes, key generators and key procedures.
 *
 * Run against a database created with DEFAULT CHARACTER SET SJIS_0208, so
 * every VARCHAR below is SJIS_0208. VARCHAR lengths count characters: a key
 * holds ten digits ("0000000123") and is declared VARCHAR(10), while codes
 * and all other text columns keep their layout widths.
 *
 * References between tables are by key and are deliberately not declared as
 * foreign keys: the delete guards and cascades of the program keep them
 * consistent.
 *
 * Break columns KYUKEI_JIKAN_D / KYUKEI_JIKAN_N (and K_KYUKEI_JIKAN_D / _N of
 * T_JISSEKI) sit at the positions the in-place upgrade of older files gives
 * them, so a fresh file and an upgraded one have the same column order.
 */

/* ------------------------------------------------------------------ */
/* Masters                                                            */
/* ------------------------------------------------------------------ */

/* Company settings: exactly one row, no key. */
CREATE TABLE T_KAISYA
(
    KAISYA_NAME             VARCHAR(80),
    DAIHYO                  VARCHAR(100),
    YUBIN                   VARCHAR(8),
    ADDRESS1                VARCHAR(8),
    ADDRESS2                VARCHAR(30),
    ADDRESS3                VARCHAR(40),
    ADDRESS4                VARCHAR(60),
    ADDRESS5                VARCHAR(60),
    TEL                     VARCHAR(13),
    FAX                     VARCHAR(13),
    S_TAX_FLG               VARCHAR(1),
    K_TAX_FLG               VARCHAR(1),
    K_SHIMEBI               VARCHAR(4),
    SEIKYU_BIKOU            VARCHAR(400),
    KYUYO_BIKOU             VARCHAR(400),
    PASS_WORD               VARCHAR(20),
    PASSWORD_FLG            VARCHAR(10),
    TAX_RITSU               DOUBLE PRECISION,
    KISYU                   TIMESTAMP,
    KIMATSU                 TIMESTAMP,
    KYUJITSUSU              SMALLINT,
    SYOTEI_JIKAN_HI         DOUBLE PRECISION,
    SYOTEI_JIKAN_TSUKI      DOUBLE PRECISION,
    SYOTEI_START_MONTH      SMALLINT,
    K_HASU_TANKA            VARCHAR(10),
    K_HASU_KIN_TOTAL        VARCHAR(10),
    SHIKYU_TSUKI            VARCHAR(10),
    SHIKYUBI                VARCHAR(4),
    TAX_KUBUN               VARCHAR(8),
    SAMPLE_FLG              VARCHAR(20),
    GENBA_NAME              VARCHAR(20),
    NINKU_NAME              VARCHAR(20),
    SEIKYU_FORMAT           VARCHAR(20),
    K_SHIMEBI_SYU           VARCHAR(4),
    SHIKYU_SYU              VARCHAR(10),
    SHIKYUBI_SYU            VARCHAR(4),
    KYUYO_P_OPTION1         VARCHAR(10),
    KYUYO_FORMAT            VARCHAR(20),
    SEIKYU_MEISAI_FORMAT    VARCHAR(20),
    TAX_OUT                 VARCHAR(12),
    HI_TEATE_BUNBO          VARCHAR(10),
    S_PRINT_PAGE            VARCHAR(10),
    S_KAI_PAGE              VARCHAR(10),
    S_HINMEI1               VARCHAR(10),
    S_HINMEI2               VARCHAR(10),
    S_HINMEI3               VARCHAR(10),
    S_HINMEI4               VARCHAR(10),
    S_HINMEI5               VARCHAR(10),
    S_BIKOU1                VARCHAR(10),
    S_BIKOU2                VARCHAR(10),
    S_BIKOU3                VARCHAR(10),
    S_BIKOU4                VARCHAR(10),
    S_BIKOU5                VARCHAR(10),
    S_ADDRESS               VARCHAR(10),
    K_HASU_KIRIAGE_FLG      VARCHAR(1),
    S_JIGYOSYA_NO           VARCHAR(14),
    S_TAX_RITSU             VARCHAR(10),
    K_HASU_PRINT_FLG        VARCHAR(2)
);

CREATE TABLE T_CUSTMOR
(
    CUST_ID                 VARCHAR(10) NOT NULL,
    CUST_CD                 VARCHAR(5) NOT NULL,
    CUST_NAME               VARCHAR(100),
    CUST_NAME_KANA          VARCHAR(100),
    KEISYO                  VARCHAR(4),
    YUBIN                   VARCHAR(8),
    ADDRESS1                VARCHAR(8),
    ADDRESS2                VARCHAR(30),
    ADDRESS3                VARCHAR(40),
    ADDRESS4                VARCHAR(60),
    ADDRESS5                VARCHAR(60),
    TEL                     VARCHAR(13),
    FAX                     VARCHAR(13),
    MAIL                    VARCHAR(100),
    TANTO                   VARCHAR(20),
    SHIMEBI                 VARCHAR(4),
    BIKOU                   VARCHAR(400),
    SEIKYU_BIKOU            VARCHAR(400),
    SEIKYUSYO_KUBUN         VARCHAR(10),
    SEIKYUSAKI              VARCHAR(100),
    HASU_SYORI              VARCHAR(8),
    SEIKYU_FORMAT           VARCHAR(20),
    SEIKYU_MEISAI_FORMAT    VARCHAR(20),
    TAX_KUBUN               VARCHAR(8),
    TAX_OUT                 VARCHAR(12),
    S_PRINT_PAGE            VARCHAR(10),
    S_KAI_PAGE              VARCHAR(10),
    S_HINMEI1               VARCHAR(10),
    S_HINMEI2               VARCHAR(10),
    S_HINMEI3               VARCHAR(10),
    S_HINMEI4               VARCHAR(10),
    S_HINMEI5               VARCHAR(10),
    S_BIKOU1                VARCHAR(10),
    S_BIKOU2                VARCHAR(10),
    S_BIKOU3                VARCHAR(10),
    S_BIKOU4                VARCHAR(10),
    S_BIKOU5                VARCHAR(10),
    S_ADDRESS               VARCHAR(10),
    CONSTRAINT T_CUSTMOR PRIMARY KEY (CUST_ID)
);

CREATE TABLE T_GENBA
(
    GENBA_ID                VARCHAR(10) NOT NULL,
    GENBA_CD                VARCHAR(5) NOT NULL,
    GENBA_NAME              VARCHAR(100),
    GENBA_NAME_KANA         VARCHAR(100),
    GENBA_WORK              VARCHAR(200),
    G_KUBUN_ID              VARCHAR(10),
    CUST_ID                 VARCHAR(10),
    TOKUTEI_FLG             VARCHAR(4),
    END_FLG                 VARCHAR(6),
    START_DATE              TIMESTAMP,
    END_DATE                TIMESTAMP,
    START_TIME              TIMESTAMP,
    END_TIME                TIMESTAMP,
    HASU_SYORI              VARCHAR(8),
    HITSUYO_SU              SMALLINT,
    MON                     VARCHAR(2),
    TUE                     VARCHAR(2),
    WED                     VARCHAR(2),
    THU                     VARCHAR(2),
    FRI                     VARCHAR(2),
    SAT                     VARCHAR(2),
    SUN                     VARCHAR(2),
    SENPO_NAME              VARCHAR(100),
    SENPO_KATAGAKI          VARCHAR(100),
    SENPO_TEL               VARCHAR(13),
    SENPO_MAIL              VARCHAR(100),
    YUBIN                   VARCHAR(8),
    ADDRESS1                VARCHAR(8),
    ADDRESS2                VARCHAR(30),
    ADDRESS3                VARCHAR(40),
    ADDRESS4                VARCHAR(60),
    ADDRESS5                VARCHAR(60),
    TEL                     VARCHAR(13),
    FAX                     VARCHAR(13),
    BIKOU                   VARCHAR(400),
    SHIMEBI                 VARCHAR(4),
    HAICHI_SYU              VARCHAR(10),
    HAICHI_RIYU             VARCHAR(20),
    HAICHI_KEN              VARCHAR(4),
    HAICHI_SU               SMALLINT,
    CONSTRAINT T_GENBA PRIMARY KEY (GENBA_ID)
);

/* Duty categories: fixed reference list, read only for the program. */
CREATE TABLE T_G_KUBUN
(
    G_KUBUN_ID              VARCHAR(10) NOT NULL,
    G_KUBUN_CD              VARCHAR(5) NOT NULL,
    G_KUBUN_NAME            VARCHAR(40),
    BIKOU                   VARCHAR(100),
    CONSTRAINT T_G_KUBUN PRIMARY KEY (G_KUBUN_ID)
);

CREATE TABLE T_S_KUBUN
(
    S_KUBUN_ID              VARCHAR(10) NOT NULL,
    S_KUBUN_CD              VARCHAR(5) NOT NULL,
    S_KUBUN_NAME            VARCHAR(20),
    KYUJITSU_KUBUN          VARCHAR(10),
    TANKA                   DOUBLE PRECISION,
    TANI                    VARCHAR(10),
    HAYADE_TANKA            DOUBLE PRECISION,
    ZANGYO_TANKA            DOUBLE PRECISION,
    KIHON_JIKAN             DOUBLE PRECISION,
    KYUKEI_JIKAN            DOUBLE PRECISION,
    S_KYUKEI_CAL_FLG        VARCHAR(2),
    BIKOU                   VARCHAR(200),
    CONSTRAINT T_S_KUBUN PRIMARY KEY (S_KUBUN_ID)
);

CREATE TABLE T_G_S_KUBUN
(
    G_S_KUBUN_ID            VARCHAR(10) NOT NULL,
    GENBA_ID                VARCHAR(10),
    G_S_KUBUN_CD            VARCHAR(5) NOT NULL,
    G_S_KUBUN_NAME          VARCHAR(20),
    KYUJITSU_KUBUN          VARCHAR(10),
    TANKA                   DOUBLE PRECISION,
    TANI                    VARCHAR(10),
    HAYADE_TANKA            DOUBLE PRECISION,
    ZANGYO_TANKA            DOUBLE PRECISION,
    KIHON_JIKAN             DOUBLE PRECISION,
    KYUKEI_JIKAN            DOUBLE PRECISION,
    S_KYUKEI_CAL_FLG        VARCHAR(2),
    DEFAULT_FLG             VARCHAR(2),
    BIKOU                   VARCHAR(200),
    CONSTRAINT T_G_S_KUBUN PRIMARY KEY (G_S_KUBUN_ID)
);

CREATE TABLE T_K_KUBUN
(
    K_KUBUN_ID              VARCHAR(10) NOT NULL,
    K_KUBUN_CD              VARCHAR(5) NOT NULL,
    K_KUBUN_NAME            VARCHAR(20),
    KIHON_JIKAN             DOUBLE PRECISION,
    KYUKEI_JIKAN            DOUBLE PRECISION,
    KYUKEI_JIKAN_D          DOUBLE PRECISION,
    KYUKEI_JIKAN_N          DOUBLE PRECISION,
    TANI_GEKKYU             VARCHAR(10),
    TANI_NIKKYU             VARCHAR(10),
    TANI_JIKYU              VARCHAR(10),
    HI_TANKA1               DOUBLE PRECISION,
    JIKAN_TANKA1            DOUBLE PRECISION,
    K_KIHON_RITSU           DOUBLE PRECISION,
    K_HAYADE_RITSU          DOUBLE PRECISION,
    K_ZANGYO_RITSU          DOUBLE PRECISION,
    K_SHINYA_RITSU          DOUBLE PRECISION,
    K_KYUJITSU_RITSU        DOUBLE PRECISION,
    K_KYUKEI_CAL_FLG        VARCHAR(2),
    SHINYA_S_TIME           TIME,
    SHINYA_E_TIME           TIME,
    NISSU_KUBUN             VARCHAR(10),
    NISSU                   DOUBLE PRECISION,
    NISSU_TANI              VARCHAR(10),
    BIKOU                   VARCHAR(200),
    CONSTRAINT T_K_KUBUN PRIMARY KEY (K_KUBUN_ID)
);

CREATE TABLE T_G_K_KUBUN
(
    G_K_KUBUN_ID            VARCHAR(10) NOT NULL,
    GENBA_ID                VARCHAR(10),
    G_K_KUBUN_CD            VARCHAR(5) NOT NULL,
    G_K_KUBUN_NAME          VARCHAR(20),
    KYUJITSU_KUBUN          VARCHAR(10),
    KIHON_JIKAN             DOUBLE PRECISION,
    KYUKEI_JIKAN            DOUBLE PRECISION,
    KYUKEI_JIKAN_D          DOUBLE PRECISION,
    KYUKEI_JIKAN_N          DOUBLE PRECISION,
    TANI_GEKKYU             VARCHAR(10),
    TANI_NIKKYU             VARCHAR(10),
    TANI_JIKYU              VARCHAR(10),
    HI_TANKA1               DOUBLE PRECISION,
    JIKAN_TANKA1            DOUBLE PRECISION,
    K_KIHON_RITSU           DOUBLE PRECISION,
    K_HAYADE_RITSU          DOUBLE PRECISION,
    K_ZANGYO_RITSU          DOUBLE PRECISION,
    K_SHINYA_RITSU          DOUBLE PRECISION,
    K_KYUJITSU_RITSU        DOUBLE PRECISION,
    K_KYUKEI_CAL_FLG        VARCHAR(2),
    SHINYA_S_TIME           TIME,
    SHINYA_E_TIME           TIME,
    NISSU_KUBUN             VARCHAR(10),
    NISSU                   DOUBLE PRECISION,
    NISSU_TANI              VARCHAR(10),
    DEFAULT_FLG             VARCHAR(2),
    BIKOU                   VARCHAR(200),
    CONSTRAINT T_G_K_KUBUN PRIMARY KEY (G_K_KUBUN_ID)
);

CREATE TABLE T_G_BUZAI
(
    G_BUZAI_ID              VARCHAR(10) NOT NULL,
    GENBA_ID                VARCHAR(10),
    BUZAI_ID                VARCHAR(10),
    SU                      DOUBLE PRECISION,
    TANKA                   DOUBLE PRECISION,
    G_TANKA                 DOUBLE PRECISION,
    KINGAKU                 DOUBLE PRECISION,
    G_KINGAKU               DOUBLE PRECISION,
    TANI                    VARCHAR(10),
    CONSTRAINT T_G_BUZAI PRIMARY KEY (G_BUZAI_ID)
);

CREATE TABLE T_G_BUZAI_TSUKI
(
    G_BUZAI_TSUKI_ID        VARCHAR(10) NOT NULL,
    GENBA_ID                VARCHAR(10),
    BUZAI_ID                VARCHAR(10),
    SU                      DOUBLE PRECISION,
    TANKA                   DOUBLE PRECISION,
    G_TANKA                 DOUBLE PRECISION,
    KINGAKU                 DOUBLE PRECISION,
    G_KINGAKU               DOUBLE PRECISION,
    TANI                    VARCHAR(10),
    CONSTRAINT T_G_BUZAI_TSUKI PRIMARY KEY (G_BUZAI_TSUKI_ID)
);

CREATE TABLE T_G_TEATE
(
    G_TEATE_ID              VARCHAR(10) NOT NULL,
    GENBA_ID                VARCHAR(10),
    TEATE_ID                VARCHAR(10),
    OUT_KUBUN               VARCHAR(10),
    KINGAKU_KUBUN           VARCHAR(10),
    KINGAKU                 DOUBLE PRECISION,
    CONSTRAINT T_G_TEATE PRIMARY KEY (G_TEATE_ID)
);

CREATE TABLE T_SYAIN
(
    SYAIN_ID                VARCHAR(10) NOT NULL,
    SYAIN_CD                VARCHAR(5) NOT NULL,
    SYAIN_NAME              VARCHAR(40),
    SYAIN_NAME_KANA         VARCHAR(60),
    YUBIN                   VARCHAR(8),
    ADDRESS1                VARCHAR(8),
    ADDRESS2                VARCHAR(30),
    ADDRESS3                VARCHAR(40),
    ADDRESS4                VARCHAR(60),
    ADDRESS5                VARCHAR(60),
    TEL1                    VARCHAR(13),
    TEL2                    VARCHAR(13),
    EMAIL                   VARCHAR(50),
    BIRTH                   TIMESTAMP,
    NYUSYA                  TIMESTAMP,
    TAISYA                  TIMESTAMP,
    BLOOD                   VARCHAR(6),
    KIHON_HOU               VARCHAR(20),
    HASU_SYORI              VARCHAR(8),
    BIKOU                   VARCHAR(400),
    TAISYOKU_JIYU1          VARCHAR(10),
    TAISYOKU_JIYU2          VARCHAR(200),
    SEX                     VARCHAR(2),
    PICTURE1                BLOB SUB_TYPE 0,
    GEKKYU                  DOUBLE PRECISION,
    NIKKYU                  DOUBLE PRECISION,
    JIKYU                   DOUBLE PRECISION,
    KYUYO_CODE              VARCHAR(50),
    SYOTEI_JIKAN_HI         DOUBLE PRECISION,
    SYOTEI_JIKAN_TSUKI      DOUBLE PRECISION,
    MON                     VARCHAR(2),
    TUE                     VARCHAR(2),
    WED                     VARCHAR(2),
    THU                     VARCHAR(2),
    FRI                     VARCHAR(2),
    SAT                     VARCHAR(2),
    SUN                     VARCHAR(2),
    SHIKYU_KUBUN            VARCHAR(10),
    KOYO_KUBUN              VARCHAR(20),
    MINARAI_FLG             VARCHAR(2),
    CONSTRAINT T_SYAIN PRIMARY KEY (SYAIN_ID)
);

CREATE TABLE T_SYAIN_SHIKAKU
(
    S_SHIKAKU_ID            VARCHAR(10) NOT NULL,
    SYAIN_ID                VARCHAR(10),
    SHIKAKU_ID              VARCHAR(10),
    IINKAI                  VARCHAR(100),
    KOFU_DATE               TIMESTAMP,
    KOFU_NO                 VARCHAR(50),
    G_KUBUN_ID              VARCHAR(10),
    CONSTRAINT T_SYAIN_SHIKAKU PRIMARY KEY (S_SHIKAKU_ID)
);

CREATE TABLE T_SYAIN_TEATE
(
    S_TEATE_ID              VARCHAR(10) NOT NULL,
    SYAIN_ID                VARCHAR(10),
    TEATE_ID                VARCHAR(10),
    KIN                     DOUBLE PRECISION,
    CONSTRAINT T_SYAIN_TEATE PRIMARY KEY (S_TEATE_ID)
);

CREATE TABLE T_SYAIN_KOJO
(
    S_KOJO_ID               VARCHAR(10) NOT NULL,
    SYAIN_ID                VARCHAR(10),
    KOJO_ID                 VARCHAR(10),
    KIN                     DOUBLE PRECISION,
    CONSTRAINT T_SYAIN_KOJO PRIMARY KEY (S_KOJO_ID)
);

/* No key of its own: a row is the pair (employee, duty category). */
CREATE TABLE T_SYAIN_G_KUBUN
(
    SYAIN_ID                VARCHAR(10) NOT NULL,
    G_KUBUN_ID              VARCHAR(10) NOT NULL,
    CONSTRAINT T_SYAIN_G_KUBUN PRIMARY KEY (SYAIN_ID, G_KUBUN_ID)
);

CREATE TABLE T_BUZAI
(
    BUZAI_ID                VARCHAR(10) NOT NULL,
    BUZAI_CD                VARCHAR(5) NOT NULL,
    BUZAI_NAME              VARCHAR(50),
    KAZEI_KUBUN             VARCHAR(10),
    BIKOU                   VARCHAR(100),
    TANKA                   DOUBLE PRECISION,
    G_TANKA                 DOUBLE PRECISION,
    TANI                    VARCHAR(10),
    CONSTRAINT T_BUZAI PRIMARY KEY (BUZAI_ID)
);

CREATE TABLE T_SHIKAKU
(
    SHIKAKU_ID              VARCHAR(10) NOT NULL,
    SHIKAKU_CD              VARCHAR(5) NOT NULL,
    SHIKAKU_NAME            VARCHAR(100),
    BIKOU                   VARCHAR(200),
    KENTEI_SYU              VARCHAR(10),
    KENTEI_KYU              VARCHAR(2),
    CONSTRAINT T_SHIKAKU PRIMARY KEY (SHIKAKU_ID)
);

CREATE TABLE T_TEATE
(
    TEATE_ID                VARCHAR(10) NOT NULL,
    TEATE_CD                VARCHAR(5) NOT NULL,
    TEATE_NAME              VARCHAR(50),
    KAZEI_KUBUN             VARCHAR(10),
    KIKAN_KUBUN             VARCHAR(10),
    CHINGIN_KUBUN           VARCHAR(10),
    KINGAKU                 DOUBLE PRECISION,
    BIKOU                   VARCHAR(100),
    CONSTRAINT T_TEATE PRIMARY KEY (TEATE_ID)
);

CREATE TABLE T_KOJO
(
    KOJO_ID                 VARCHAR(10) NOT NULL,
    KOJO_CD                 VARCHAR(5) NOT NULL,
    KOJO_NAME               VARCHAR(50),
    KINGAKU                 DOUBLE PRECISION,
    BIKOU                   VARCHAR(100),
    CONSTRAINT T_KOJO PRIMARY KEY (KOJO_ID)
);

CREATE TABLE T_J_BIKOU
(
    J_BIKOU_ID              VARCHAR(10) NOT NULL,
    J_BIKOU                 VARCHAR(100),
    CONSTRAINT T_J_BIKOU PRIMARY KEY (J_BIKOU_ID)
);

/* Address-label sheets: lengths in millimetres, font size in points. */
CREATE TABLE T_LABEL
(
    LABEL_ID                VARCHAR(10) NOT NULL,
    LABEL_NAME              VARCHAR(100),
    LABEL_MAKER             VARCHAR(50),
    LABEL_SIZE              VARCHAR(10),
    LABEL_COL               SMALLINT,
    LABEL_ROW               SMALLINT,
    LABEL_WIDTH             DOUBLE PRECISION,
    LABEL_HEIGHT            DOUBLE PRECISION,
    TOP_MARGIN              DOUBLE PRECISION,
    LEFT_MARGIN             DOUBLE PRECISION,
    MIDDLE_MARGIN           DOUBLE PRECISION,
    WRITE_LEFT              DOUBLE PRECISION,
    WRITE_TOP               DOUBLE PRECISION,
    FONT_SIZE               SMALLINT,
    CONSTRAINT T_LABEL PRIMARY KEY (LABEL_ID)
);

/* ------------------------------------------------------------------ */
/* Work records                                                       */
/* ------------------------------------------------------------------ */

CREATE TABLE T_JISSEKI
(
    JISSEKI_ID              VARCHAR(10) NOT NULL,
    JISSEKI_DATE            TIMESTAMP,
    SYAIN_ID                VARCHAR(10),
    CUST_ID                 VARCHAR(10),
    GENBA_ID                VARCHAR(10),
    G_KUBUN_ID              VARCHAR(10),
    MINARAI_FLG             VARCHAR(4),
    JOBAN                   TIMESTAMP,
    GEBAN                   TIMESTAMP,
    TYUSHI_FLG              VARCHAR(4),
    S_JOBAN                 TIMESTAMP,
    S_GEBAN                 TIMESTAMP,
    G_S_KUBUN_ID            VARCHAR(10),
    S_TANKA                 DOUBLE PRECISION,
    S_TANKA_GAI             DOUBLE PRECISION,
    S_TANI                  VARCHAR(10),
    S_KYUKEI_JIKAN          DOUBLE PRECISION,
    S_KIHON_JIKAN           DOUBLE PRECISION,
    S_ZANGYO_JIKAN          DOUBLE PRECISION,
    S_GOKEI_JIKAN           DOUBLE PRECISION,
    S_KIHON_KIN             DOUBLE PRECISION,
    S_ZANGYO_KIN            DOUBLE PRECISION,
    S_BUZAI_KIN             DOUBLE PRECISION,
    S_GOKEI_KIN             DOUBLE PRECISION,
    K_JOBAN                 TIMESTAMP,
    K_GEBAN                 TIMESTAMP,
    G_K_KUBUN_ID            VARCHAR(10),
    K_TANKA_HI              DOUBLE PRECISION,
    K_TANKA_JIKAN           DOUBLE PRECISION,
    K_TANI                  VARCHAR(10),
    K_KYUJITSU_KUBUN        VARCHAR(10),
    K_KYUKEI_JIKAN          DOUBLE PRECISION,
    K_KIHON_JIKAN           DOUBLE PRECISION,
    K_ZANGYO_JIKAN          DOUBLE PRECISION,
    K_SHINYA_JIKAN          DOUBLE PRECISION,
    K_KYUJITSU_JIKAN        DOUBLE PRECISION,
    K_KYUKEI_JIKAN_D        DOUBLE PRECISION,
    K_KYUKEI_JIKAN_N        DOUBLE PRECISION,
    K_GOKEI_JIKAN           DOUBLE PRECISION,
    K_KIHON_KIN             DOUBLE PRECISION,
    K_ZANGYO_KIN            DOUBLE PRECISION,
    K_SHINYA_KIN            DOUBLE PRECISION,
    K_KYUJITSU_KIN          DOUBLE PRECISION,
    K_TEATE_IN_KIN          DOUBLE PRECISION,
    K_TEATE_OUT_KIN         DOUBLE PRECISION,
    K_TEATE_KIN             DOUBLE PRECISION,
    K_GOKEI_KIN             DOUBLE PRECISION,
    BIKOU                   VARCHAR(100),
    SORT_ID                 INTEGER,
    SYOKEI_FLG              VARCHAR(4),
    CONSTRAINT T_JISSEKI PRIMARY KEY (JISSEKI_ID)
);

CREATE TABLE T_J_TEATE
(
    J_TEATE_ID              VARCHAR(10) NOT NULL,
    JISSEKI_ID              VARCHAR(10),
    JISSEKI_DATE            TIMESTAMP,
    SYAIN_ID                VARCHAR(10),
    CUST_ID                 VARCHAR(10),
    GENBA_ID                VARCHAR(10),
    G_KUBUN_ID              VARCHAR(10),
    TEATE_ID                VARCHAR(10),
    KINGAKU                 DOUBLE PRECISION,
    CONSTRAINT T_J_TEATE PRIMARY KEY (J_TEATE_ID)
);

CREATE TABLE T_J_BUZAI
(
    J_BUZAI_ID              VARCHAR(10) NOT NULL,
    JISSEKI_ID              VARCHAR(10),
    JISSEKI_DATE            TIMESTAMP,
    CUST_ID                 VARCHAR(10),
    GENBA_ID                VARCHAR(10),
    G_KUBUN_ID              VARCHAR(10),
    BUZAI_ID                VARCHAR(10),
    SU                      DOUBLE PRECISION,
    TANKA                   DOUBLE PRECISION,
    TANI                    VARCHAR(10),
    KINGAKU                 DOUBLE PRECISION,
    G_TANKA                 DOUBLE PRECISION,
    G_KINGAKU               DOUBLE PRECISION,
    CONSTRAINT T_J_BUZAI PRIMARY KEY (J_BUZAI_ID)
);

/* ------------------------------------------------------------------ */
/* Invoices                                                           */
/* ------------------------------------------------------------------ */

CREATE TABLE T_SEIKYU
(
    SEIKYU_ID               VARCHAR(10) NOT NULL,
    SEIKYU_NO               VARCHAR(20),
    SEIKYU_Y                SMALLINT,
    SEIKYU_M                SMALLINT,
    SEIKYU_DATE             TIMESTAMP,
    CUST_ID                 VARCHAR(10),
    GENBA_ID                VARCHAR(10),
    KEISYO                  VARCHAR(4),
    SEIKYUSAKI              VARCHAR(100),
    S_DATE                  TIMESTAMP,
    E_DATE                  TIMESTAMP,
    SEIKYUSYO_KUBUN         VARCHAR(10),
    SEIKYU_TANTO            VARCHAR(20),
    S_NINKU                 DOUBLE PRECISION,
    S_BUZAI                 DOUBLE PRECISION,
    S_SYOKEI                DOUBLE PRECISION,
    S_SYOKEI_HIKAZEI        DOUBLE PRECISION,
    S_BE_NEBIKI             DOUBLE PRECISION,
    S_TAX                   DOUBLE PRECISION,
    S_AF_NEBIKI             DOUBLE PRECISION,
    S_GOKEI                 DOUBLE PRECISION,
    TAX_KUBUN               VARCHAR(8),
    TAX_RITSU               DOUBLE PRECISION,
    SUMI_FLG                VARCHAR(8),
    BIKOU1                  VARCHAR(400),
    BIKOU2                  VARCHAR(100),
    HASU_SYORI              VARCHAR(8),
    NYUKIN_YOTEI            TIMESTAMP,
    SYUKEI_DATE             TIMESTAMP,
    TAX_OUT                 VARCHAR(12),
    SEIKYU_FORMAT           VARCHAR(20),
    SEIKYU_MEISAI_FORMAT    VARCHAR(20),
    SAIHAKKO_FLG            VARCHAR(3),
    S_PRINT_PAGE            VARCHAR(10),
    S_KAI_PAGE              VARCHAR(10),
    S_HINMEI1               VARCHAR(10),
    S_HINMEI2               VARCHAR(10),
    S_HINMEI3               VARCHAR(10),
    S_HINMEI4               VARCHAR(10),
    S_HINMEI5               VARCHAR(10),
    S_BIKOU1                VARCHAR(10),
    S_BIKOU2                VARCHAR(10),
    S_BIKOU3                VARCHAR(10),
    S_BIKOU4                VARCHAR(10),
    S_BIKOU5                VARCHAR(10),
    S_ADDRESS               VARCHAR(10),
    TAX_MANUAL_FLG          VARCHAR(3),
    S_TAX_RITSU             VARCHAR(10),
    CONSTRAINT T_SEIKYU PRIMARY KEY (SEIKYU_ID)
);

CREATE TABLE T_S_MIDASHI
(
    SEIKYU_ID               VARCHAR(10) NOT NULL,
    S_MIDASHI_ID            VARCHAR(10) NOT NULL,
    S_LINK_ID               VARCHAR(10),
    CUST_ID                 VARCHAR(10),
    GENBA_ID                VARCHAR(10),
    SU                      INTEGER,
    NINKU_KIN               DOUBLE PRECISION,
    BUZAI_KIN               DOUBLE PRECISION,
    GETSUGAKU               DOUBLE PRECISION,
    KIN_TOTAL               DOUBLE PRECISION,
    G_BUZAI_KIN             DOUBLE PRECISION,
    BIKOU                   VARCHAR(100),
    NINKU_BIKOU             VARCHAR(100),
    BUZAI_BIKOU             VARCHAR(100),
    BUZAI_KIN_HIKAZEI       DOUBLE PRECISION,
    CONSTRAINT T_S_MIDASHI PRIMARY KEY (SEIKYU_ID, S_MIDASHI_ID)
);

CREATE TABLE T_S_NINKU
(
    SEIKYU_ID               VARCHAR(10) NOT NULL,
    S_NINKU_ID              VARCHAR(10) NOT NULL,
    S_LINK_ID               VARCHAR(10),
    MEISAI_DATE             TIMESTAMP,
    TYUSHI_FLG              VARCHAR(4),
    GENBA                   VARCHAR(100),
    CUST_ID                 VARCHAR(10),
    GENBA_ID                VARCHAR(10),
    JOBAN                   TIMESTAMP,
    GEBAN                   TIMESTAMP,
    S_KUBUN_NAME            VARCHAR(20),
    TANKA                   DOUBLE PRECISION,
    TANI                    VARCHAR(10),
    SU                      INTEGER,
    KYUKEI_JIKAN            DOUBLE PRECISION,
    KIHON_JIKAN             DOUBLE PRECISION,
    HAYADEJIKAN             DOUBLE PRECISION,
    ZANGYO_JIKAN            DOUBLE PRECISION,
    KIHON_KIN               DOUBLE PRECISION,
    HAYADE_KIN              DOUBLE PRECISION,
    ZANGYO_KIN              DOUBLE PRECISION,
    BIKOU                   VARCHAR(100),
    CONSTRAINT T_S_NINKU PRIMARY KEY (SEIKYU_ID, S_NINKU_ID)
);

CREATE TABLE T_S_BUZAI
(
    SEIKYU_ID               VARCHAR(10) NOT NULL,
    S_BUZAI_ID              VARCHAR(10) NOT NULL,
    S_LINK_ID               VARCHAR(10),
    MEISAI_DATE             TIMESTAMP,
    GENBA                   VARCHAR(100),
    CUST_ID                 VARCHAR(10),
    GENBA_ID                VARCHAR(10),
    BUZAI_ID                VARCHAR(10),
    SU                      DOUBLE PRECISION,
    TANI                    VARCHAR(10),
    TANKA                   DOUBLE PRECISION,
    KINGAKU                 DOUBLE PRECISION,
    BIKOU                   VARCHAR(100),
    G_TANKA                 DOUBLE PRECISION,
    G_KINGAKU               DOUBLE PRECISION,
    KAZEI_KUBUN             VARCHAR(10),
    CONSTRAINT T_S_BUZAI PRIMARY KEY (SEIKYU_ID, S_BUZAI_ID)
);

/* ------------------------------------------------------------------ */
/* Pay statements                                                     */
/* ------------------------------------------------------------------ */

CREATE TABLE T_KYUYO
(
    KYUYO_ID                VARCHAR(10) NOT NULL,
    KYUYO_NO                VARCHAR(20),
    KYUYO_DATE              TIMESTAMP,
    KYUYO_Y                 SMALLINT,
    KYUYO_M                 SMALLINT,
    S_DATE                  TIMESTAMP,
    E_DATE                  TIMESTAMP,
    SYAIN_ID                VARCHAR(10),
    TSUKI_TANKA             DOUBLE PRECISION,
    HI_TANKA                DOUBLE PRECISION,
    JIKAN_TANKA             DOUBLE PRECISION,
    SHIKYU_KEI              DOUBLE PRECISION,
    KOJO_KEI                DOUBLE PRECISION,
    SASHIHIKI_KEI           DOUBLE PRECISION,
    KARI_KEI                DOUBLE PRECISION,
    SYUKKIN_DAY             SMALLINT,
    KYUSYUTSU_DAY           SMALLINT,
    KEKKIN_DAY              SMALLINT,
    KIHON_JIKAN             DOUBLE PRECISION,
    HAYADE_JIKAN            DOUBLE PRECISION,
    SHINYA_JIKAN            DOUBLE PRECISION,
    ZANGYO_JIKAN            DOUBLE PRECISION,
    KYUJITSU_JIKAN          DOUBLE PRECISION,
    KIHON_KIN               DOUBLE PRECISION,
    HAYADE_KIN              DOUBLE PRECISION,
    SHINYA_KIN              DOUBLE PRECISION,
    ZANGYO_KIN              DOUBLE PRECISION,
    KYUJITSU_KIN            DOUBLE PRECISION,
    BIKOU                   VARCHAR(400),
    BIKOU2                  VARCHAR(100),
    SUMI_FLG                VARCHAR(8),
    LOCK_FLG                VARCHAR(2),
    KIHON_HOU               VARCHAR(20),
    SYOTEI_JIKAN_HI         DOUBLE PRECISION,
    SYOTEI_JIKAN_TSUKI      DOUBLE PRECISION,
    KAZEI_KEI               DOUBLE PRECISION,
    HIKAZEI_KEI             DOUBLE PRECISION,
    HI_TEATE_TOTAL          DOUBLE PRECISION,
    TSUKI_TEATE_TOTAL       DOUBLE PRECISION,
    KIHON_KIN_TSUKI         DOUBLE PRECISION,
    KIHON_KIN_HI            DOUBLE PRECISION,
    KIHON_KIN_JIKAN         DOUBLE PRECISION,
    SYUKEI_DATE             TIMESTAMP,
    JITSUDO_JIKAN           DOUBLE PRECISION,
    YUKYU_DAY               DOUBLE PRECISION,
    HI_TEATE_IN_KIN         DOUBLE PRECISION,
    HI_TEATE_OUT_KIN        DOUBLE PRECISION,
    TSUKI_TEATE_IN_KIN      DOUBLE PRECISION,
    TSUKI_TEATE_OUT_KIN     DOUBLE PRECISION,
    CONSTRAINT T_KYUYO PRIMARY KEY (KYUYO_ID)
);

CREATE TABLE T_KYUYO_MEISAI
(
    KYUYO_ID                VARCHAR(10) NOT NULL,
    K_MEISAI_ID             VARCHAR(10) NOT NULL,
    JISSEKI_ID              VARCHAR(10),
    MEISAI_DATE             TIMESTAMP,
    TYUSHI_FLG              VARCHAR(4),
    JOBAN                   TIMESTAMP,
    GEBAN                   TIMESTAMP,
    CUST_ID                 VARCHAR(10),
    GENBA_ID                VARCHAR(10),
    KYUJITSU_KUBUN          VARCHAR(10),
    TANI                    VARCHAR(10),
    WORK_KUBUN              VARCHAR(20),
    TANKA_KUBUN             VARCHAR(10),
    NIKKYU                  DOUBLE PRECISION,
    JIKYU                   DOUBLE PRECISION,
    KYUKEI_JIKAN_D          DOUBLE PRECISION,
    KYUKEI_JIKAN_N          DOUBLE PRECISION,
    KYUKEI_JIKAN            DOUBLE PRECISION,
    KIHON_JIKAN             DOUBLE PRECISION,
    ZANGYO_JIKAN            DOUBLE PRECISION,
    SHINYA_JIKAN            DOUBLE PRECISION,
    KYUJITSU_JIKAN          DOUBLE PRECISION,
    KIHON_RITSU             DOUBLE PRECISION,
    ZANGYO_RITSU            DOUBLE PRECISION,
    SHINYA_RITSU            DOUBLE PRECISION,
    KYUJITSU_RITSU          DOUBLE PRECISION,
    JITSUDO_JIKAN           DOUBLE PRECISION,
    KIHON_KIN               DOUBLE PRECISION,
    ZANGYO_KIN              DOUBLE PRECISION,
    SHINYA_KIN              DOUBLE PRECISION,
    KYUJITSU_KIN            DOUBLE PRECISION,
    KIN_TOTAL               DOUBLE PRECISION,
    TEATE_TANKA_HI          DOUBLE PRECISION,
    TEATE_TANKA_TSUKI       DOUBLE PRECISION,
    NISSU_KUBUN             VARCHAR(10),
    NISSU                   DOUBLE PRECISION,
    NISSU_TANI              VARCHAR(10),
    HI_TEATE_IN_KIN         DOUBLE PRECISION,
    HI_TEATE_OUT_KIN        DOUBLE PRECISION,
    CONSTRAINT T_KYUYO_MEISAI PRIMARY KEY (KYUYO_ID, K_MEISAI_ID)
);

CREATE TABLE T_KYUYO_TEATE_HI
(
    K_TEATE_HI_ID           VARCHAR(10) NOT NULL,
    KYUYO_ID                VARCHAR(10) NOT NULL,
    JISSEKI_ID              VARCHAR(10),
    TEATE_ID                VARCHAR(10),
    KINGAKU                 DOUBLE PRECISION,
    CONSTRAINT T_KYUYO_TEATE_HI PRIMARY KEY (K_TEATE_HI_ID, KYUYO_ID)
);

CREATE TABLE T_KYUYO_TEATE_TSUKI
(
    K_TEATE_TSUKI_ID        VARCHAR(10) NOT NULL,
    KYUYO_ID                VARCHAR(10) NOT NULL,
    TEATE_ID                VARCHAR(10),
    KINGAKU                 DOUBLE PRECISION,
    CONSTRAINT T_KYUYO_TEATE_TSUKI PRIMARY KEY (K_TEATE_TSUKI_ID, KYUYO_ID)
);

CREATE TABLE T_KYUYO_KOJO_TSUKI
(
    K_KOJO_TSUKI_ID         VARCHAR(10) NOT NULL,
    KYUYO_ID                VARCHAR(10) NOT NULL,
    KOJO_ID                 VARCHAR(10),
    KINGAKU                 DOUBLE PRECISION,
    CONSTRAINT T_KYUYO_KOJO_TSUKI PRIMARY KEY (K_KOJO_TSUKI_ID, KYUYO_ID)
);

/* Payroll CSV items: fixed list delivered with the database. */
CREATE TABLE T_KYUYO_NAME_LIST
(
    NAME_ID                 VARCHAR(10) NOT NULL,
    FIELD_NAME              VARCHAR(100),
    DISP_NAME               VARCHAR(100),
    CONSTRAINT T_KYUYO_NAME_LIST PRIMARY KEY (NAME_ID)
);

/* The items the user chose for the payroll CSV, in output order (CSV_ID). */
CREATE TABLE T_KYUYO_CSV_LIST
(
    CSV_ID                  VARCHAR(10) NOT NULL,
    NAME_ID                 VARCHAR(10),
    KUBUN                   VARCHAR(30),
    CONSTRAINT T_KYUYO_CSV_LIST PRIMARY KEY (CSV_ID)
);

/* ------------------------------------------------------------------ */
/* Indexes. Period deletion deactivates and reactivates them by name. */
/* ------------------------------------------------------------------ */

CREATE INDEX T_JISSEKI_JISSEKI_DATE ON T_JISSEKI (JISSEKI_DATE);
CREATE INDEX T_JISSEKI_SYAIN_ID     ON T_JISSEKI (SYAIN_ID);
CREATE INDEX T_JISSEKI_CUST_ID      ON T_JISSEKI (CUST_ID);
CREATE INDEX T_JISSEKI_GENBA_ID     ON T_JISSEKI (GENBA_ID);
CREATE INDEX T_J_BUZAI_JISSEKI_ID   ON T_J_BUZAI (JISSEKI_ID);
CREATE INDEX T_J_TEATE_JISSEKI_ID   ON T_J_TEATE (JISSEKI_ID);
CREATE INDEX T_SEIKYU_SEIKYU_Y      ON T_SEIKYU (SEIKYU_Y);
CREATE INDEX T_SEIKYU_SEIKYU_M      ON T_SEIKYU (SEIKYU_M);
CREATE INDEX T_KYUYO_KYUYO_Y        ON T_KYUYO (KYUYO_Y);
CREATE INDEX T_KYUYO_KYUYO_M        ON T_KYUYO (KYUYO_M);
CREATE INDEX T_J_BUZAI_GENBA_ID     ON T_J_BUZAI (GENBA_ID);
CREATE INDEX T_G_BUZAI_TSUKI_GENBA_ID ON T_G_BUZAI_TSUKI (GENBA_ID);
CREATE INDEX T_SEIKYU_CUST_ID       ON T_SEIKYU (CUST_ID);
CREATE INDEX T_KYUYO_SYAIN_ID       ON T_KYUYO (SYAIN_ID);
CREATE INDEX T_J_TEATE_SYAIN_ID     ON T_J_TEATE (SYAIN_ID);
CREATE INDEX T_KYUYO_TEATE_HI_KYUYO_ID    ON T_KYUYO_TEATE_HI (KYUYO_ID);
CREATE INDEX T_KYUYO_TEATE_TSUKI_KYUYO_ID ON T_KYUYO_TEATE_TSUKI (KYUYO_ID);
CREATE INDEX T_KYUYO_KOJO_TSUKI_KYUYO_ID  ON T_KYUYO_KOJO_TSUKI (KYUYO_ID);

/* ------------------------------------------------------------------ */
/* Key generators: one per key procedure. A step is never undone, so  */
/* keys are unique across desks without locking.                      */
/* ------------------------------------------------------------------ */

CREATE GENERATOR GEN_CUST_ID;
CREATE GENERATOR GEN_GENBA_ID;
CREATE GENERATOR GEN_G_S_KUBUN_ID;
CREATE GENERATOR GEN_G_K_KUBUN_ID;
CREATE GENERATOR GEN_G_BUZAI_ID;
CREATE GENERATOR GEN_G_BUZAI_TSUKI_ID;
CREATE GENERATOR GEN_G_TEATE_ID;
CREATE GENERATOR GEN_SYAIN_ID;
CREATE GENERATOR GEN_S_SHIKAKU_ID;
CREATE GENERATOR GEN_S_TEATE_ID;
CREATE GENERATOR GEN_S_KOJO_ID;
CREATE GENERATOR GEN_K_KUBUN_ID;
CREATE GENERATOR GEN_S_KUBUN_ID;
CREATE GENERATOR GEN_BUZAI_ID;
CREATE GENERATOR GEN_SHIKAKU_ID;
CREATE GENERATOR GEN_TEATE_ID;
CREATE GENERATOR GEN_KOJO_ID;
CREATE GENERATOR GEN_J_BIKOU_ID;
CREATE GENERATOR GEN_JISSEKI_ID;
CREATE GENERATOR GEN_J_TEATE_ID;
CREATE GENERATOR GEN_J_BUZAI_ID;
CREATE GENERATOR GEN_SEIKYU_ID;
CREATE GENERATOR GEN_S_MIDASHI_ID;
CREATE GENERATOR GEN_S_LINK_ID;
CREATE GENERATOR GEN_S_NINKU_ID;
CREATE GENERATOR GEN_S_BUZAI_ID;
CREATE GENERATOR GEN_KYUYO_ID;
CREATE GENERATOR GEN_K_MEISAI_ID;
CREATE GENERATOR GEN_K_TEATE_HI_ID;
CREATE GENERATOR GEN_K_TEATE_TSUKI_ID;
CREATE GENERATOR GEN_K_KOJO_TSUKI_ID;
CREATE GENERATOR GEN_CSV_ID;

/* ------------------------------------------------------------------ */
/* Key procedures: step the generator by one and return the value.    */
/* The caller formats NEW_ID with ten digits.                         */
/* ------------------------------------------------------------------ */

SET TERM ^ ;

CREATE PROCEDURE STR_GET_CUST_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_CUST_ID, 1);
END^

CREATE PROCEDURE STR_GET_GENBA_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_GENBA_ID, 1);
END^

CREATE PROCEDURE STR_GET_G_S_KUBUN_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_G_S_KUBUN_ID, 1);
END^

CREATE PROCEDURE STR_GET_G_K_KUBUN_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_G_K_KUBUN_ID, 1);
END^

CREATE PROCEDURE STR_GET_G_BUZAI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_G_BUZAI_ID, 1);
END^

CREATE PROCEDURE STR_GET_G_BUZAI_TSUKI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_G_BUZAI_TSUKI_ID, 1);
END^

CREATE PROCEDURE STR_GET_G_TEATE_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_G_TEATE_ID, 1);
END^

CREATE PROCEDURE STR_GET_SYAIN_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_SYAIN_ID, 1);
END^

CREATE PROCEDURE STR_GET_S_SHIKAKU_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_S_SHIKAKU_ID, 1);
END^

CREATE PROCEDURE STR_GET_S_TEATE_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_S_TEATE_ID, 1);
END^

CREATE PROCEDURE STR_GET_S_KOJO_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_S_KOJO_ID, 1);
END^

CREATE PROCEDURE STR_GET_K_KUBUN_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_K_KUBUN_ID, 1);
END^

CREATE PROCEDURE STR_GET_S_KUBUN_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_S_KUBUN_ID, 1);
END^

CREATE PROCEDURE STR_GET_BUZAI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_BUZAI_ID, 1);
END^

CREATE PROCEDURE STR_GET_SHIKAKU_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_SHIKAKU_ID, 1);
END^

CREATE PROCEDURE STR_GET_TEATE_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_TEATE_ID, 1);
END^

CREATE PROCEDURE STR_GET_KOJO_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_KOJO_ID, 1);
END^

CREATE PROCEDURE STR_GET_J_BIKOU_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_J_BIKOU_ID, 1);
END^

CREATE PROCEDURE STR_GET_JISSEKI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_JISSEKI_ID, 1);
END^

CREATE PROCEDURE STR_GET_J_TEATE_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_J_TEATE_ID, 1);
END^

CREATE PROCEDURE STR_GET_J_BUZAI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_J_BUZAI_ID, 1);
END^

CREATE PROCEDURE STR_GET_SEIKYU_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_SEIKYU_ID, 1);
END^

CREATE PROCEDURE STR_GET_S_MIDASHI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_S_MIDASHI_ID, 1);
END^

CREATE PROCEDURE STR_GET_S_LINK_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_S_LINK_ID, 1);
END^

CREATE PROCEDURE STR_GET_S_NINKU_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_S_NINKU_ID, 1);
END^

CREATE PROCEDURE STR_GET_S_BUZAI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_S_BUZAI_ID, 1);
END^

CREATE PROCEDURE STR_GET_KYUYO_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_KYUYO_ID, 1);
END^

CREATE PROCEDURE STR_GET_K_MEISAI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_K_MEISAI_ID, 1);
END^

CREATE PROCEDURE STR_GET_K_TEATE_HI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_K_TEATE_HI_ID, 1);
END^

CREATE PROCEDURE STR_GET_K_TEATE_TSUKI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_K_TEATE_TSUKI_ID, 1);
END^

CREATE PROCEDURE STR_GET_K_KOJO_TSUKI_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_K_KOJO_TSUKI_ID, 1);
END^

CREATE PROCEDURE STR_GET_CSV_ID RETURNS (NEW_ID INTEGER) AS
BEGIN
    NEW_ID = GEN_ID(GEN_CSV_ID, 1);
END^

SET TERM ; ^

COMMIT;

/* ARCHIVE BEGIN ------------------------------------------------------ */
/* Issued documents as sent (exact PDF bytes, one row per version) and  */
/* the history of every change to an issued document. Both tables are   */
/* append-only: the triggers refuse any UPDATE or DELETE.               */
/* -------------------------------------------------------------------- */

CREATE TABLE T_ARCHIVE
(
    ARCHIVE_ID              INTEGER NOT NULL,
    DOC_KIND                VARCHAR(10) NOT NULL,
    DOC_ID                  VARCHAR(10) NOT NULL,
    VERSION_NO              INTEGER NOT NULL,
    DOC_NO                  VARCHAR(20),
    PARTY_ID                VARCHAR(10),
    PARTY_CD                VARCHAR(10),
    PARTY_NAME              VARCHAR(100),
    DOC_DATE                TIMESTAMP,
    PERIOD_Y                SMALLINT,
    PERIOD_M                SMALLINT,
    AMOUNT                  DOUBLE PRECISION,
    TAX_RITSU               DOUBLE PRECISION,
    TAXABLE                 DOUBLE PRECISION,
    TAX                     DOUBLE PRECISION,
    NONTAXABLE              DOUBLE PRECISION,
    SHA256                  VARCHAR(64) NOT NULL,
    ISSUED_AT               TIMESTAMP NOT NULL,
    ISSUED_BY               VARCHAR(63),
    PDF                     BLOB SUB_TYPE 0 NOT NULL,
    CONSTRAINT T_ARCHIVE PRIMARY KEY (ARCHIVE_ID)
);

CREATE TABLE T_ARCHIVE_RIREKI
(
    RIREKI_ID               INTEGER NOT NULL,
    DOC_KIND                VARCHAR(10) NOT NULL,
    DOC_ID                  VARCHAR(10) NOT NULL,
    DOC_NO                  VARCHAR(20),
    SOUSA                   VARCHAR(10) NOT NULL,
    BEFORE_VALUES           BLOB SUB_TYPE 1,
    AFTER_VALUES            BLOB SUB_TYPE 1,
    RIYU                    VARCHAR(400),
    USER_NAME               VARCHAR(63),
    SOUSA_AT                TIMESTAMP NOT NULL,
    CONSTRAINT T_ARCHIVE_RIREKI PRIMARY KEY (RIREKI_ID)
);

CREATE UNIQUE INDEX T_ARCHIVE_DOC_VERSION ON T_ARCHIVE (DOC_KIND, DOC_ID, VERSION_NO);
CREATE INDEX T_ARCHIVE_DOC_DATE ON T_ARCHIVE (DOC_DATE);
CREATE INDEX T_ARCHIVE_RIREKI_DOC_ID ON T_ARCHIVE_RIREKI (DOC_ID);

CREATE GENERATOR GEN_ARCHIVE_ID;
CREATE GENERATOR GEN_ARCHIVE_RIREKI_ID;

CREATE EXCEPTION E_ARCHIVE_APPEND_ONLY 'Archived documents and their history cannot be changed or deleted';

SET TERM ^ ;

CREATE TRIGGER T_ARCHIVE_APPEND_ONLY FOR T_ARCHIVE BEFORE UPDATE OR DELETE AS
BEGIN
    EXCEPTION E_ARCHIVE_APPEND_ONLY;
END^

CREATE TRIGGER T_ARCHIVE_RIREKI_APPEND_ONLY FOR T_ARCHIVE_RIREKI BEFORE UPDATE OR DELETE AS
BEGIN
    EXCEPTION E_ARCHIVE_APPEND_ONLY;
END^

SET TERM ; ^

COMMIT;
/* ARCHIVE END */
