/*
 * Reference rows a new business database is delivered with.
 *
 * T_G_KUBUN, T_LABEL and T_KYUYO_NAME_LIST have no key generator: their keys
 * are fixed here, so no generator needs moving past them.
 * Text stays inside JIS X 0208 (no circled digits, no wave dash U+FF5E).
 */

/* ------------------------------------------------------------------ */
/* Company settings: the single row. Identity fields are left empty   */
/* for the user. Rounding, closing and payment settings are values    */
/* the settings windows offer.                                        */
/* ------------------------------------------------------------------ */

INSERT INTO T_KAISYA (
    KAISYA_NAME, PASSWORD_FLG, TAX_RITSU,
    KYUJITSUSU, SYOTEI_JIKAN_HI, SYOTEI_JIKAN_TSUKI, SYOTEI_START_MONTH,
    K_SHIMEBI, SHIKYU_TSUKI, SHIKYUBI,
    K_SHIMEBI_SYU, SHIKYU_SYU, SHIKYUBI_SYU,
    K_HASU_TANKA, K_HASU_KIN_TOTAL,
    TAX_KUBUN, TAX_OUT, SEIKYU_FORMAT, SEIKYU_MEISAI_FORMAT,
    GENBA_NAME, NINKU_NAME,
    KYUYO_P_OPTION1, KYUYO_FORMAT, HI_TEATE_BUNBO,
    S_PRINT_PAGE, S_KAI_PAGE,
    S_HINMEI1, S_HINMEI2, S_HINMEI3, S_HINMEI4, S_HINMEI5,
    S_BIKOU1, S_BIKOU2, S_BIKOU3, S_BIKOU4, S_BIKOU5,
    S_ADDRESS, S_TAX_RITSU
) VALUES (
    '', 'False', 10,
    105, 8, 173.3333, 4,
    '末日', '翌月', '25',
    '日', '翌週', '金',
    '端数処理しない', '四捨五入',
    '税抜き', '税込み合計', 'A4縦', 'A4縦',
    '業務', '人工',
    '111', 'A4縦', '所定労働時間',
    '合計・明細', '業務ごと',
    '業務名', '警備内容', '', '', '',
    '中止', '備考', '', '', '',
    'あり', 'あり'
);

/* ------------------------------------------------------------------ */
/* Duty categories of the guarding trade (1st to 4th class duties).   */
/* ------------------------------------------------------------------ */

INSERT INTO T_G_KUBUN (G_KUBUN_ID, G_KUBUN_CD, G_KUBUN_NAME, BIKOU)
    VALUES ('0000000001', '01', '施設警備（1号）', '事務所・商業施設・工場等での常駐警備、巡回警備、保安警備');
INSERT INTO T_G_KUBUN (G_KUBUN_ID, G_KUBUN_CD, G_KUBUN_NAME, BIKOU)
    VALUES ('0000000002', '02', '機械警備（1号）', '警備業務用機械装置による監視と異常時の現場対応');
INSERT INTO T_G_KUBUN (G_KUBUN_ID, G_KUBUN_CD, G_KUBUN_NAME, BIKOU)
    VALUES ('0000000003', '03', '交通誘導警備（2号）', '工事現場・駐車場等における人や車両の誘導');
INSERT INTO T_G_KUBUN (G_KUBUN_ID, G_KUBUN_CD, G_KUBUN_NAME, BIKOU)
    VALUES ('0000000004', '04', '雑踏警備（2号）', '祭礼・催し物・イベント会場等における雑踏の整理');
INSERT INTO T_G_KUBUN (G_KUBUN_ID, G_KUBUN_CD, G_KUBUN_NAME, BIKOU)
    VALUES ('0000000005', '05', '貴重品運搬警備（3号）', '現金・有価証券・貴金属等の運搬に係る警備');
INSERT INTO T_G_KUBUN (G_KUBUN_ID, G_KUBUN_CD, G_KUBUN_NAME, BIKOU)
    VALUES ('0000000006', '06', '核燃料物質等危険物運搬警備（3号）', '核燃料物質等の危険物の運搬に係る警備');
INSERT INTO T_G_KUBUN (G_KUBUN_ID, G_KUBUN_CD, G_KUBUN_NAME, BIKOU)
    VALUES ('0000000007', '07', '身辺警備（4号）', '人の身体に対する危害の発生の警戒・防止');
INSERT INTO T_G_KUBUN (G_KUBUN_ID, G_KUBUN_CD, G_KUBUN_NAME, BIKOU)
    VALUES ('0000000008', '99', 'その他', '警備業務以外の業務（受付・清掃・設備管理等）');

/* ------------------------------------------------------------------ */
/* A4 address-label sheets (210 x 297 mm). The label dialog and the   */
/* printout use the first row, so the common 12-up sheet comes first. */
/* Every sheet passes the dialog's width and height checks:           */
/* LEFT_MARGIN + LABEL_COL * LABEL_WIDTH <= 210 and                   */
/* TOP_MARGIN + LABEL_ROW * LABEL_HEIGHT <= 297.                      */
/* ------------------------------------------------------------------ */

INSERT INTO T_LABEL (LABEL_ID, LABEL_NAME, LABEL_MAKER, LABEL_SIZE, LABEL_COL, LABEL_ROW,
                     LABEL_WIDTH, LABEL_HEIGHT, TOP_MARGIN, LEFT_MARGIN, MIDDLE_MARGIN,
                     WRITE_LEFT, WRITE_TOP, FONT_SIZE)
    VALUES ('0000000001', 'A4 12面 86.4×42.3mm', '汎用', 'A4', 2, 6,
            86.4, 42.3, 21.6, 18.6, 0, 5, 4, 11);
INSERT INTO T_LABEL (LABEL_ID, LABEL_NAME, LABEL_MAKER, LABEL_SIZE, LABEL_COL, LABEL_ROW,
                     LABEL_WIDTH, LABEL_HEIGHT, TOP_MARGIN, LEFT_MARGIN, MIDDLE_MARGIN,
                     WRITE_LEFT, WRITE_TOP, FONT_SIZE)
    VALUES ('0000000002', 'A4 10面 86.4×50.8mm', '汎用', 'A4', 2, 5,
            86.4, 50.8, 21.5, 18.6, 0, 5, 5, 12);
INSERT INTO T_LABEL (LABEL_ID, LABEL_NAME, LABEL_MAKER, LABEL_SIZE, LABEL_COL, LABEL_ROW,
                     LABEL_WIDTH, LABEL_HEIGHT, TOP_MARGIN, LEFT_MARGIN, MIDDLE_MARGIN,
                     WRITE_LEFT, WRITE_TOP, FONT_SIZE)
    VALUES ('0000000003', 'A4 18面 86.4×31.0mm', '汎用', 'A4', 2, 9,
            86.4, 31.0, 9.0, 18.6, 0, 4, 2, 10);
INSERT INTO T_LABEL (LABEL_ID, LABEL_NAME, LABEL_MAKER, LABEL_SIZE, LABEL_COL, LABEL_ROW,
                     LABEL_WIDTH, LABEL_HEIGHT, TOP_MARGIN, LEFT_MARGIN, MIDDLE_MARGIN,
                     WRITE_LEFT, WRITE_TOP, FONT_SIZE)
    VALUES ('0000000004', 'A4 21面 70.0×42.3mm', '汎用', 'A4', 3, 7,
            70.0, 42.3, 0.45, 0, 0, 5, 5, 10);
INSERT INTO T_LABEL (LABEL_ID, LABEL_NAME, LABEL_MAKER, LABEL_SIZE, LABEL_COL, LABEL_ROW,
                     LABEL_WIDTH, LABEL_HEIGHT, TOP_MARGIN, LEFT_MARGIN, MIDDLE_MARGIN,
                     WRITE_LEFT, WRITE_TOP, FONT_SIZE)
    VALUES ('0000000005', 'A4 24面 70.0×33.9mm', '汎用', 'A4', 3, 8,
            70.0, 33.9, 12.9, 0, 0, 5, 3, 9);
INSERT INTO T_LABEL (LABEL_ID, LABEL_NAME, LABEL_MAKER, LABEL_SIZE, LABEL_COL, LABEL_ROW,
                     LABEL_WIDTH, LABEL_HEIGHT, TOP_MARGIN, LEFT_MARGIN, MIDDLE_MARGIN,
                     WRITE_LEFT, WRITE_TOP, FONT_SIZE)
    VALUES ('0000000006', 'A4 44面 48.3×25.4mm', '汎用', 'A4', 4, 11,
            48.3, 25.4, 8.8, 8.4, 0, 2, 1.5, 6);

/* ------------------------------------------------------------------ */
/* Payroll CSV items: pay-statement columns offered to the export, in */
/* list order (by NAME_ID). SYAIN_CD, SYAIN_NAME, SYAIN_NAME_KANA,    */
/* KYUYO_CODE and SHIKYU_KUBUN come from the employee joined to each  */
/* statement by the export query. Transport and other allowances and  */
/* the deductions are offered per master row by the export itself.    */
/* ------------------------------------------------------------------ */

INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000001', 'KYUYO_CODE',         '給与コード');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000002', 'SYAIN_CD',           '隊員コード');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000003', 'SYAIN_NAME',         '隊員名');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000004', 'SYAIN_NAME_KANA',    'ふりがな');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000005', 'KYUYO_NO',           '給与No');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000006', 'KYUYO_DATE',         '支給日');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000007', 'KYUYO_Y',            '年');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000008', 'KYUYO_M',            '月分');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000009', 'S_DATE',             '計算期間（自）');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000010', 'E_DATE',             '計算期間（至）');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000011', 'KIHON_HOU',          '基本計算方法');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000012', 'SHIKYU_KUBUN',       '支給区分');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000013', 'SYUKKIN_DAY',        '出勤日数');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000014', 'KYUSYUTSU_DAY',      '休日出勤日数');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000015', 'KEKKIN_DAY',         '欠勤日数');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000016', 'YUKYU_DAY',          '有給休暇日数');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000017', 'JITSUDO_JIKAN',      '実働時間');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000018', 'KIHON_JIKAN',        '時間内');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000019', 'HAYADE_JIKAN',       '早出時間');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000020', 'ZANGYO_JIKAN',       '残業時間');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000021', 'SHINYA_JIKAN',       '深夜時間');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000022', 'KYUJITSU_JIKAN',     '休日勤務時間');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000023', 'SYOTEI_JIKAN_TSUKI', '所定労働時間（月）');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000024', 'SYOTEI_JIKAN_HI',    '所定労働時間（日）');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000025', 'TSUKI_TANKA',        '月給');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000026', 'HI_TANKA',           '日給');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000027', 'JIKAN_TANKA',        '時給');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000028', 'KIHON_KIN',          '基本給');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000029', 'KIHON_KIN_TSUKI',    '基本給（月給）');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000030', 'KIHON_KIN_HI',       '基本給（日給）');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000031', 'KIHON_KIN_JIKAN',    '基本給（時給）');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000032', 'HAYADE_KIN',         '早出手当');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000033', 'ZANGYO_KIN',         '残業手当');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000034', 'SHINYA_KIN',         '深夜手当');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000035', 'KYUJITSU_KIN',       '休日勤務手当');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000036', 'HI_TEATE_TOTAL',     '日別手当合計');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000037', 'TSUKI_TEATE_TOTAL',  '月別手当合計');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000038', 'KAZEI_KEI',          '課税合計');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000039', 'HIKAZEI_KEI',        '非課税合計');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000040', 'SHIKYU_KEI',         '総支給額');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000041', 'KOJO_KEI',           '控除合計');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000042', 'SASHIHIKI_KEI',      '差引支給額');
INSERT INTO T_KYUYO_NAME_LIST (NAME_ID, FIELD_NAME, DISP_NAME) VALUES ('0000000043', 'BIKOU',              '備考');

COMMIT;
