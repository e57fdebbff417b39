-- Collections of a manufacturer; the sizes of their products are given in
-- the collection's length unit (laengenmass, laengenmass_in_mm millimetres).
CREATE TABLE kollektion (
  id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  angelegt_am TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  gueltig_ab VARCHAR(20),
  hersteller_id INT NOT NULL DEFAULT 0,
  katalognr_extern VARCHAR(40),
  laengenmass VARCHAR(20),
  laengenmass_in_mm FLOAT,
  kundengruppe VARCHAR(40),
  name VARCHAR(100),
  kurzname VARCHAR(255),
  KEY kollektion_hersteller (hersteller_id),
  KEY kollektion_kurzname (kurzname)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
