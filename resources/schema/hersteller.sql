-- Frame manufacturers: one row per maker, at the top of the catalogue.
CREATE TABLE hersteller (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  name VARCHAR(100),
  kurzname VARCHAR(255),
  ansprechpartner VARCHAR(255),
  funktion VARCHAR(100),
  abteilung VARCHAR(100),
  lieferzeit_tage INT,
  ort VARCHAR(255),
  plz VARCHAR(20),
  str VARCHAR(255),
  hausnr VARCHAR(40),
  url VARCHAR(255),
  email VARCHAR(255),
  tel VARCHAR(80),
  fax VARCHAR(80),
  erfasst_gestell_hoehe TINYINT(1) NOT NULL DEFAULT 0,
  angelegt_am TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  KEY hersteller_kurzname (kurzname)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
