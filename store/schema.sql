-- The local database of Kolvetra: eight tables. The install step creates
-- Kolvetra/kolvetra.db3 from this file; the application never creates a table or column.
-- Declared types tell the data layer each column's field kind:
--   INTEGER integer, SMALLINT small integer, DOUBLE real, BOOLEAN Boolean,
--   VARCHAR(N) text of at most N characters, TEXT long text, BLOB binary.
PRAGMA journal_mode = WAL;

CREATE TABLE noktalar (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    iconheight INTEGER,
    iconwidth INTEGER,
    latitude DOUBLE,
    longitude DOUBLE,
    show BOOLEAN,
    drag BOOLEAN,
    hint VARCHAR(200),
    iconcustomimage VARCHAR(500),
    caption VARCHAR(200),
    indexm INTEGER
);

CREATE TABLE bolgeler (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    tanimi VARCHAR(200),
    renk INTEGER,
    saydamlik DOUBLE,
    cizgirengi INTEGER,
    cizgisaydamlik DOUBLE,
    cizgikalinligi DOUBLE,
    gorunurluk BOOLEAN,
    indexm INTEGER
);

CREATE TABLE bolgenoktalar (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bolgeid INTEGER,
    enlem DOUBLE,
    boylam DOUBLE
);

CREATE TABLE yolplanlari (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    tanimi VARCHAR(200),
    cizgirengi INTEGER,
    cizgikalinligi DOUBLE,
    isaretgoster BOOLEAN,
    gorunurluk BOOLEAN,
    tipi SMALLINT,
    indexm INTEGER,
    cizgisaydamlik DOUBLE
);

CREATE TABLE yolplaninokta (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    planid INTEGER,
    noktaid INTEGER,
    sira INTEGER
);

CREATE TABLE baglanti (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    tanimi VARCHAR(150),
    prg_firmaadi VARCHAR(150),
    prg_servertipi INTEGER,
    srv_server VARCHAR(200),
    srv_database VARCHAR(200),
    srv_username VARCHAR(200),
    srv_password VARCHAR(200),
    srv_port INTEGER,
    srv_ozelayar VARCHAR(255),
    srg_sql TEXT,
    rapor BLOB,
    prg_tanimi VARCHAR(200)
);

CREATE TABLE noktarapor (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    raporid INTEGER,
    parametredegeri VARCHAR(200),
    noktaid INTEGER
);

CREATE TABLE bolgerapor (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bolgeid INTEGER,
    raporid INTEGER,
    parametre VARCHAR(100)
);

-- Detail lists are read by their master's key.
CREATE INDEX bolgenoktalar_bolgeid ON bolgenoktalar (bolgeid);
CREATE INDEX yolplaninokta_planid ON yolplaninokta (planid, sira);
CREATE INDEX noktarapor_noktaid ON noktarapor (noktaid);
CREATE INDEX bolgerapor_bolgeid ON bolgerapor (bolgeid);
